#include "ScorerCommand.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

namespace {

const QByteArray Sheet = "Imię;Wiek;Krzyżowy\r\nNowak;12;96\r\n";
const QByteArray Scored = "Imię;Wiek;Krzyżowy;Krzyżowy pkt\r\nNowak;12;96;5\r\n";
const QByteArray BadSheet = "Imię;Wiek;Krzyżowy\r\nNowak;12;abc\r\nLis;12;96\r\n";

struct Run
{
    int status;
    QByteArray out;
    QString err;
};

Run run(const QStringList& arguments, const QByteArray& input = {})
{
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    const int status = runScorer(arguments, in, out, err);
    return { status, out.data(), QString::fromUtf8(err.data()) };
}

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
        std::filesystem::create_symlink(input, input.parent_path() / "link.csv", refused);
        if (refused)
            m_symlinkRefused = refused.message();
        std::filesystem::create_hard_link(input, input.parent_path() / "hard.csv");
    }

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
            << "nie można otworzyć pliku " + QDir::toNativeSeparators("/nonexistent/wyniki.csv");
        QTest::newRow("unwritable output")
            << QStringList { "-o", "/nonexistent/punkty.csv" }
            << "nie można zapisać pliku " + QDir::toNativeSeparators("/nonexistent/punkty.csv");
    }
    void badUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run result = run(arguments, Sheet);
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.startsWith(QStringLiteral("kamt-punkty: ") + message),
            qPrintable(result.err));
    }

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
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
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
