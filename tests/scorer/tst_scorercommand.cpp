/*
 * Tests a command that scores CSV sheets of test results, at two levels. Some tests call runScorer
 * in this process, with buffers or a QFile as its streams; others start the built program
 * KAMT_PUNKTY through QProcess, to cover real pipes, devices, limits and exit codes. The status
 * expected is 0 when nothing was left out, 1 when the sheet was written but a cell, row or column
 * went unscored, and 2 when the command failed or was misused. The tests share one temporary
 * folder: initTestCase fills it once, and init restores the input and removes the output before
 * each test.
 */
#include "ScorerCommand.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The reference pair for the tests that succeed: age 12 with 96 in "Krzyżowy" scores 5, put in a
// new column right after the result. The CR LF ends and Polish letters must come back byte for
// byte.
const QByteArray Sheet = "Imię;Wiek;Krzyżowy\r\nNowak;12;96\r\n";
const QByteArray Scored = "Imię;Wiek;Krzyżowy;Krzyżowy pkt\r\nNowak;12;96;5\r\n";
const QByteArray BadSheet = "Imię;Wiek;Krzyżowy\r\nNowak;12;abc\r\nLis;12;96\r\n";

struct Run
{
    int status;
    QByteArray out;
    QString err;
};

// Runs the command with QBuffers in place of the three standard streams. This standard input has
// no file or terminal behind it, so the tests of those cases set up their own streams.
Run run(const QStringList& arguments, const QByteArray& input = {})
{
    QBuffer in;
    // The data must be set before the buffer is opened; QBuffer ignores setData on an open buffer.
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    const int status = runScorer(arguments, in, out, err);
    return { status, out.data(), QString::fromUtf8(err.data()) };
}

// A file that cannot be opened gives "<missing>", so a comparison can tell a missing output from
// an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestScorerCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        write(m_dir.filePath("wyniki.csv"), Sheet);
        const std::filesystem::path input
            = QFileInfo(m_dir.filePath("wyniki.csv")).filesystemFilePath();
        // Windows lets only privileged users make symbolic links; that row is skipped there.
        std::error_code refused;
        // This overload reports a failure instead of throwing, so the run goes on and just the
        // rows for link.csv are skipped.
        std::filesystem::create_symlink(input, input.parent_path() / "link.csv", refused);
        if (refused)
            m_symlinkRefused = refused.message();
        std::filesystem::create_hard_link(input, input.parent_path() / "hard.csv");
    }

    // Runs before each test function and each row of its data. The input is rewritten because some
    // tests replace its contents, and the output is removed so that a file found there later was
    // written during the current test.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_input = m_dir.filePath(QStringLiteral("wyniki.csv"));
        m_output = m_dir.filePath(QStringLiteral("punkty.csv"));
        QFile::remove(m_output);
        write(m_input, Sheet);
    }

    void helpInBothLanguages()
    {
        const Run result = run({ QStringLiteral("--help") });
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.contains("Użycie: kamt-punkty"));
        QVERIFY(result.out.contains("Usage: kamt-punkty"));
        QCOMPARE(result.err, QString());
    }

    void standardInputToStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no file") << QStringList {};
        QTest::newRow("-") << QStringList { "-" };
        QTest::newRow("-o -") << QStringList { "-o", "-", "-" };
    }
    void standardInputToStandardOutput()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments, Sheet);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, Scored);
        QCOMPARE(result.err, QString());
    }

    void fileToFile()
    {
        const Run result = run({ QStringLiteral("-o"), m_output, m_input });
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(contents(m_output), Scored);
        QCOMPARE(contents(m_input), Sheet);
    }

    // The refused cell gets an empty points field, "Nowak;12;abc;", and the row of Lis is still
    // scored. The message says row 2 because the header is row 1, and it starts with the input's
    // name, which messages about standard input lack.
    void refusedCellsAreReportedAndTheRestWritten()
    {
        write(m_input, BadSheet);
        const Run result = run({ m_input, QStringLiteral("-o"), m_output });
        QCOMPARE(result.status, 1);
        QCOMPARE(contents(m_output),
            QByteArray("Imię;Wiek;Krzyżowy;Krzyżowy pkt\r\nNowak;12;abc;\r\nLis;12;96;5\r\n"));
        QCOMPARE(result.err,
            QStringLiteral("kamt-punkty: %1: wiersz 2, kolumna \"Krzyżowy\": \"abc\" nie jest "
                           "liczbą\nkamt-punkty: %1: odrzucone komórki: 1; ich punkty są puste\n")
                .arg(QDir::toNativeSeparators(m_input)));
    }

    // Without the age column nothing can be scored, hence status 2 rather than 1. The file already
    // at the output path must keep its contents, so the output may not be emptied before the sheet
    // is known to be scorable.
    void unscorableSheetWritesNothing()
    {
        write(m_input, "Imię;Krzyżowy\r\nNowak;96\r\n");
        write(m_output, "earlier");
        const Run result = run({ QStringLiteral("-o"), m_output, m_input });
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains(QStringLiteral("nie ma kolumny \"Wiek\"")));
        QCOMPARE(contents(m_output), QByteArray("earlier"));
    }

    void refusesToWriteOverItsInput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("same name") << "wyniki.csv";
        // The folder's name is known only at run time, so the test puts it in place of "<dir>".
        // For a folder abc the path ends in abc/./../abc/wyniki.csv, the same file spelled
        // differently.
        QTest::newRow("another way to the same file") << "./../<dir>/wyniki.csv";
        QTest::newRow("symbolic link") << "link.csv";
        QTest::newRow("hard link") << "hard.csv";
    }
    void refusesToWriteOverItsInput()
    {
        QFETCH(QString, output);
        if (output == QLatin1String("link.csv") && !m_symlinkRefused.empty())
            QSKIP(("no symbolic link: " + m_symlinkRefused).c_str());
        const QString path = m_dir.filePath(
            output.replace(QStringLiteral("<dir>"), QFileInfo(m_dir.path()).fileName()));

        // Comparing the paths as given would catch just the first row, and the links have names of
        // their own that no tidying of a path makes equal; the files themselves have to be
        // compared.
        const Run result = run({ m_input, QStringLiteral("-o"), path });
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(QStringLiteral("to plik wejściowy")), qPrintable(result.err));
        QCOMPARE(contents(m_input), Sheet);
        QCOMPARE(result.out, QByteArray());
    }

    void badUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList { "-x" } << "nieznana opcja -x";
        QTest::newRow("-o without a name")
            << QStringList { "-o" } << "po -o podaj nazwę pliku wynikowego";
        QTest::newRow("two inputs")
            << QStringList { "a.csv", "b.csv" } << "podaj jeden plik z wynikami, nie więcej";
        // Files are named in the system's own form (backslashes on Windows).
        QTest::newRow("missing file")
            << QStringList { "/nonexistent/wyniki.csv" }
            << "nie można otworzyć pliku " + QDir::toNativeSeparators("/nonexistent/wyniki.csv")
                + ": nie ma takiego pliku ani folderu\n";
        // No input is named, so the good sheet that badUse passes as standard input is used, and
        // the failure comes from the output path.
        QTest::newRow("output in a missing folder")
            << QStringList { "-o", "/nonexistent/punkty.csv" }
            << "nie można zapisać pliku " + QDir::toNativeSeparators("/nonexistent/punkty.csv")
                + ": nie ma takiego pliku ani folderu\n";
        QTest::newRow("input is a folder") << QStringList { QDir::tempPath() }
                                           << "nie można otworzyć pliku "
                + QDir::toNativeSeparators(QDir::tempPath()) + ": to folder, a nie plik\n";
        QTest::newRow("output is a folder") << QStringList { "-o", QDir::tempPath() }
                                            << "nie można zapisać pliku "
                + QDir::toNativeSeparators(QDir::tempPath()) + ": to folder, a nie plik\n";
    }
    void badUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run result = run(arguments, Sheet);
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        // A message that ends in a line end is the whole message.
        QVERIFY2(result.err.startsWith(QStringLiteral("kamt-punkty: ") + message),
            qPrintable(result.err));
    }

    // A sheet read from standard input is the input file as well (< wyniki.csv), by any name.
    void refusesToWriteOverItsStandardInput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("same name") << "wyniki.csv";
        QTest::newRow("symbolic link") << "link.csv";
        QTest::newRow("hard link") << "hard.csv";
    }
    void refusesToWriteOverItsStandardInput()
    {
        QFETCH(QString, output);
        if (output == QLatin1String("link.csv") && !m_symlinkRefused.empty())
            QSKIP(("no symbolic link: " + m_symlinkRefused).c_str());
        // A QFile instead of a buffer gives the command a standard input with a real file behind
        // it, as a shell's redirection does.
        QFile in(m_input);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QBuffer err;
        err.open(QIODevice::WriteOnly);

        const int status
            = runScorer({ QStringLiteral("-o"), m_dir.filePath(output) }, in, out, err);
        QCOMPARE(status, 2);
        QCOMPARE(QString::fromUtf8(err.data()),
            QStringLiteral("kamt-punkty: -o %1 to plik wejściowy (czytany ze standardowego "
                           "wejścia); podaj inny plik wynikowy\n")
                .arg(QDir::toNativeSeparators(m_dir.filePath(output))));
        QCOMPARE(contents(m_input), Sheet);
    }

    // Another file on standard input is no obstacle.
    void writesBesideAFileOnStandardInput()
    {
        QFile in(m_input);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QBuffer err;
        err.open(QIODevice::WriteOnly);
        // The set-up differs from the refusal test above in the output path alone, so a check that
        // refused any file on standard input would fail here.
        QCOMPARE(runScorer({ QStringLiteral("-o"), m_output }, in, out, err), 0);
        QCOMPARE(contents(m_output), Scored);
        QCOMPARE(err.data(), QByteArray());
    }

    // Repeats the check in the real program, where the input arrives as an inherited handle and
    // not as a QFile made by the test.
    void programRefusesToWriteOverItsStandardInput()
    {
        QProcess program;
        program.setStandardInputFile(m_input);
        program.start(QStringLiteral(KAMT_PUNKTY), { QStringLiteral("-o"), m_input });
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(program.readAllStandardError().contains("to plik wejściowy"));
        QCOMPARE(contents(m_input), Sheet);
    }

    // A column named like a test but not one is reported, and the status says so.
    void columnLeftOutSetsTheStatus()
    {
        // The value 40 passes through without a points column, while 96 is scored 5. No cell was
        // refused, so the closing count of refused cells is absent and the warning alone makes the
        // status 1.
        const Run result = run({}, "Imię;Wiek;Krzyżowy;Podzielność\r\nNowak;12;96;40\r\n");
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out,
            QByteArray("Imię;Wiek;Krzyżowy;Krzyżowy pkt;Podzielność\r\nNowak;12;96;5;40\r\n"));
        QCOMPARE(result.err,
            QStringLiteral("kamt-punkty: wiersz 1, kolumna \"Podzielność\": to nie jest nazwa "
                           "testu, więc kolumna nie jest liczona; czy chodzi o \"Podzielność "
                           "uwagi\"?\n"));
    }

    void refusedRowsAreCounted()
    {
        // Row A is refused whole: its unquoted 0,287 splits in two and makes five fields against
        // the header's four. In row B just the cell "abc" is refused. The closing line counts the
        // two kinds apart, and endsWith passes over the separate messages before it.
        const Run result = run({},
            "Nazwisko,Wiek,Reakcja prosta,Krzyżowy\nA,14,0,287,96\nB,14,0.25,abc\nC,14,0.25,96\n");
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.endsWith(QStringLiteral(
                     "kamt-punkty: odrzucone komórki: 1, wiersze: 1; ich punkty są puste\n")),
            qPrintable(result.err));
    }

#ifdef Q_OS_UNIX
    // Any byte not written is a failure, whatever buffer held it: the status is 2, and a file
    // written earlier stays as it was. The file-size limit (a full disk for this process alone)
    // and /dev/full need no privileges.
    void writeFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("standardOutput"); // a file, or empty for a pipe
        QTest::addColumn<int>("fileSizeLimit"); // 0 for none
        QTest::addColumn<bool>("bigSheet");
        QTest::addColumn<QString>("message");
        const QString tooLarge = QStringLiteral("plik przekroczyłby dozwolony rozmiar");
        QTest::newRow("-o beyond the file-size limit") << QStringList { "-o", "<out>",
            "<in>" } << QString() << 20 << false << "nie można zapisać pliku <out>: " + tooLarge;
        // With 3000 rows added the output is 45,051 bytes: 36 for the header and 15 for each of
        // 3001 data rows. A limit of 30,000 leaves room for a first part and stops a later one, so
        // checking the first write alone would not be enough. The small sheet gives 51 bytes,
        // already above the limit of 20.
        QTest::newRow("-o beyond the file-size limit, more than a buffer")
            << QStringList { "-o", "<out>", "<in>" } << QString() << 30000 << true
            << "nie można zapisać pliku <out>: " + tooLarge;
        QTest::newRow("standard output beyond the file-size limit")
            << QStringList { "<in>" } << "<out>" << 20 << false
            << "nie można zapisać na standardowe wyjście: " + tooLarge;
        QTest::newRow("standard output to a full device")
            << QStringList { "<in>" } << "/dev/full" << 0 << false
            << "nie można zapisać na standardowe wyjście: brak miejsca na dysku";
        QTest::newRow("standard output to a full device, more than a buffer")
            << QStringList { "<in>" } << "/dev/full" << 0 << true
            << "nie można zapisać na standardowe wyjście: brak miejsca na dysku";
        QTest::newRow("help to a full device")
            << QStringList { "--help" } << "/dev/full" << 0 << false
            << "nie można zapisać na standardowe wyjście: brak "
               "miejsca na dysku";
    }
    void writeFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardOutput);
        QFETCH(int, fileSizeLimit);
        QFETCH(bool, bigSheet);
        QFETCH(QString, message);
        if (bigSheet)
            write(m_input, Sheet + QByteArray("Nowak;12;96\r\n").repeated(3000));
        write(m_output, "earlier");
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("<in>"), m_input)
                .replace(QStringLiteral("<out>"), m_output);
        standardOutput.replace(QStringLiteral("<out>"), m_output);
        message.replace(QStringLiteral("<out>"), m_output);

        QProcess program;
        // Append keeps the "earlier" already in the file. With an empty standardOutput the program
        // writes to the pipe of QProcess.
        if (!standardOutput.isEmpty())
            program.setStandardOutputFile(standardOutput, QIODevice::Append);
        // Runs in the child between fork and exec. The limit and the ignored signal both survive
        // exec, so they bind the program and not the test.
        program.setChildProcessModifier([fileSizeLimit] {
            // Beyond the limit a write fails with EFBIG instead of killing the process.
            ::signal(SIGXFSZ, SIG_IGN);
            if (fileSizeLimit > 0) {
                const rlimit limit { rlim_t(fileSizeLimit), rlim_t(fileSizeLimit) };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        program.start(QStringLiteral(KAMT_PUNKTY), arguments);
        QVERIFY(program.waitForFinished());
        // The whole of standard error is compared, so a failure must give this one message and
        // nothing more.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
            QStringLiteral("kamt-punkty: ") + message + u'\n');
        QCOMPARE(program.exitCode(), 2);
        // A file that is standard output itself may have grown: "earlier" takes 7 bytes, and 13
        // more fit within the limit of 20. The listing below, sorted by name, relies on the other
        // tests removing what they add to the folder.
        if (standardOutput != m_output)
            QCOMPARE(contents(m_output), QByteArray("earlier"));
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
            QStringList({ "hard.csv", "link.csv", "punkty.csv", "wyniki.csv" }));
    }

    // A pipe or a device named by -o is written into, never replaced by a file. The pipe comes
    // first: were it replaced, the devices are not tried.
    void writesIntoPipesAndDevices()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("rura"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Opened for reading before the program, without waiting for a writer.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QProcess program;
        // The 51 bytes of the scored sheet fit in the pipe's own buffer, so the program can finish
        // before anything is read. Without the reader already open, its opening of the pipe for
        // writing would block.
        program.start(QStringLiteral(KAMT_PUNKTY), { QStringLiteral("-o"), fifo, m_input });
        QVERIFY(program.waitForFinished());
        QByteArray received(4096, '\0');
        const ssize_t size = ::read(reader, received.data(), size_t(received.size()));
        ::close(reader);
        // read returns -1 on failure; the lower bound turns that into an empty result, which then
        // fails the comparison with Scored.
        received.truncate(std::max<ssize_t>(size, 0));
        struct stat status = {};
        const bool stillAPipe
            = ::stat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
        // The pipe is removed after its type is read and before the first check, because a failing
        // check returns at once and would leave the pipe in the shared folder.
        QFile::remove(fifo);
        QVERIFY2(stillAPipe, "the pipe was replaced");
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(received, Scored);

        const Run full = run({ QStringLiteral("-o"), QStringLiteral("/dev/full"), m_input });
        QCOMPARE(full.status, 2);
        QCOMPARE(full.err,
            QStringLiteral("kamt-punkty: nie można zapisać pliku /dev/full: brak miejsca na "
                           "dysku\n"));
        const Run null = run({ QStringLiteral("-o"), QStringLiteral("/dev/null"), m_input });
        QCOMPARE(null.status, 0);
        QCOMPARE(null.err, QString());
        // Both devices were opened by name above; each must still be a character device and not a
        // regular file put in its place.
        for (const char* device : { "/dev/full", "/dev/null" }) {
            QVERIFY(::stat(device, &status) == 0);
            QVERIFY(S_ISCHR(status.st_mode));
        }
    }

    // Without a file, with a terminal for standard input, the program says how to use it
    // instead of waiting for the examiner to type a sheet.
    void terminalInputShowsTheUsage()
    {
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0)
            QSKIP("no pseudo-terminal here");
        QVERIFY(::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
        QProcess program;
        program.setStandardInputFile(QFile::decodeName(::ptsname(terminal)));
        program.start(QStringLiteral(KAMT_PUNKTY), {});
        const bool finished = program.waitForFinished(30000);
        // The terminal stays open until the program has ended, since closing it would hang up the
        // input and hide the very wait this test looks for. The clean-up comes before the checks
        // because a failing check returns at once.
        if (!finished)
            program.kill();
        program.waitForFinished();
        ::close(terminal);
        QVERIFY2(finished, "waits for the terminal");
        // Unlike --help, this is a misuse: status 2, with the usage on standard error and nothing
        // on standard output.
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("kamt-punkty: podaj plik z wynikami (standardowe "
                                               "wejście to terminal)\nUżycie: kamt-punkty ")),
            qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("\nUsage: kamt-punkty ")), qPrintable(err));
    }

    // Without root a folder may be closed to the program.
    void noPermission()
    {
        if (::geteuid() == 0)
            QSKIP("root may write anywhere");
        const QString closed = m_dir.filePath(QStringLiteral("zamkniety"));
        QVERIFY(QDir().mkdir(closed));
        QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner);
        const Run result = run({ QStringLiteral("-o"), closed + "/punkty.csv", m_input });
        // Write permission comes back before the folder is removed, and both happen before the
        // checks, so a failure leaves no closed folder behind.
        QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(closed).removeRecursively();
        QCOMPARE(result.status, 2);
        QCOMPARE(result.err,
            QStringLiteral("kamt-punkty: nie można zapisać pliku %1/punkty.csv: brak uprawnień\n")
                .arg(closed));
    }
#endif

    // The program itself, through pipes, under a Polish locale where one is installed.
    void programReadsAPipeAndSetsItsStatus()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("pl_PL.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pl_PL.UTF-8"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KAMT_PUNKTY), {});
        QVERIFY(program.waitForStarted());
        program.write("Wiek;Reakcja prosta\n12;0,25\n12;0.25\n13;250\n");
        // Closing the channel gives the program its end of input; without it the program would
        // keep waiting for more.
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        // The exit code is meaningful only after a normal exit, so a crash is ruled out first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // 0,25 and 0.25 must both score 4, whichever decimal sign the locale uses. 250 is taken
        // for milliseconds, refused, and offered back as 0,25.
        QCOMPARE(program.readAllStandardOutput(),
            QByteArray("Wiek;Reakcja prosta;Reakcja prosta pkt\n12;0,25;4\n12;0.25;4\n13;250;\n"));
        // The messages are console text: their lines end as the system's lines do.
#ifdef Q_OS_WIN
        const QString lineEnd = QStringLiteral("\r\n");
#else
        const QString lineEnd = QStringLiteral("\n");
#endif
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
            QStringLiteral("kamt-punkty: wiersz 4, kolumna \"Reakcja prosta\": \"250\" to chyba "
                           "milisekundy; czas reakcji wpisz w sekundach (0,25)%1"
                           "kamt-punkty: odrzucone komórki: 1; ich punkty są puste%1")
                .arg(lineEnd));
    }

    // Bytes pass through the pipes unchanged: CR LF stays CR LF (Windows's text mode would
    // read it as LF) and a Ctrl-Z byte does not end the input.
    void programPassesBytesThroughPipesUnchanged()
    {
        QProcess program;
        program.start(QStringLiteral(KAMT_PUNKTY), {});
        QVERIFY(program.waitForStarted());
        // A cell holding just Ctrl-Z is no result, so its points stay empty, but the byte must
        // come out again. The row of Kot after it shows that reading went on.
        program.write(Sheet + "Lis;13;\x1a\r\nKot;12;96\r\n");
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.readAllStandardOutput(), Scored + "Lis;13;\x1a;\r\nKot;12;96;5\r\n");
    }

private:
    QTemporaryDir m_dir;
    std::string m_symlinkRefused; // why the system made no symbolic link, if it made none
    QString m_input;
    QString m_output;
};

QTEST_GUILESS_MAIN(TestScorerCommand)
#include "tst_scorercommand.moc"
