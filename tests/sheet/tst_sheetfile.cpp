/*
 * Checks that a sheet file remembers what it was when opened and refuses to save once the file on
 * disk has become different. Before each test or table row, init() writes the same small CSV into
 * a temporary directory, and cleanup() empties it. The tests load that file, alter it on disk
 * through change() where needed, then try to save and compare the bytes and the directory listing
 * with what should remain.
 */
#include "SheetFile.h"
#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// "96" occurs exactly once: change() relies on it to alter one value without altering the length.
const QByteArray Opened = "Imię;Wiek;Krzyżowy\r\nNowak;12;96\r\n";

// Replaces the whole content, and a short write counts as failure. The file is closed on return,
// so a caller can set the modification time afterwards without a late flush moving it again.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from passing as an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QDateTime modifiedOf(const QString& path)
{
    // Uses a fresh QFileInfo per call, as one that is kept may answer from its cache after the
    // file changed.
    return QFileInfo(path).lastModified();
}

bool setModified(const QString& path, const QDateTime& time)
{
    // Qt sets a file's time only while it is open. ReadWrite leaves the content alone, where
    // WriteOnly would truncate it.
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// How the teacher's file is changed after it was opened.
enum class Change { None, Time, Size, BytesOnly };

// Changes the file as a spreadsheet program saving it would, or in one way only.
bool change(const QString& path, Change how)
{
    // Read before any write, so that the cases below can put it back and leave only one trace of
    // the change.
    const QDateTime time = modifiedOf(path);
    switch (how) {
    case Change::None:
        return true;
    case Change::Time:
        // Moves the time back, not forward: a file older than the one opened, such as a restored
        // copy, has to count as changed too.
        return setModified(path, time.addSecs(-60));
    case Change::Size:
        return writeBytes(path, Opened + "Lis;14;90\r\n") && setModified(path, time);
    case Change::BytesOnly: {
        // The same size and time: only the bytes tell.
        QByteArray edited = Opened;
        edited.replace("96", "97");
        return writeBytes(path, edited) && setModified(path, time);
    }
    }
    // Reached only for a value outside the enum; false then fails the caller's QVERIFY.
    return false;
}

} // namespace

// Needed for Change as a table column. The macro specialises a Qt template, so it stands outside
// the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(Change)

class TestSheetFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every table row, so no test sees a file that an earlier
    // one changed.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("klasa 5b.csv"));
        QVERIFY(writeBytes(m_path, Opened));
        // A time in the past: a change within the same second is then a change of time too.
        QVERIFY(setModified(m_path, QDateTime::currentDateTimeUtc().addDays(-1)));
    }

    void cleanup()
    {
        // Hidden files are listed as well, since a leftover of that kind would upset the directory
        // comparisons of the next test.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_dir.filePath(name));
    }

    void load()
    {
        const SheetFile file = SheetFile::load(m_path);
        QCOMPARE(file.path(), m_path);
        QCOMPARE(file.bytes(), Opened);
        QCOMPARE(file.identity().size, Opened.size());
        QCOMPARE(file.identity().modified, modifiedOf(m_path));
        QVERIFY(!file.identity().hash.isEmpty());
        QVERIFY(file.isSameFile(m_path));
        // Another spelling of the same path has to count as the same file, which a comparison of
        // the strings would miss.
        QVERIFY(file.isSameFile(m_dir.filePath(QStringLiteral("./klasa 5b.csv"))));
        QVERIFY(!file.isSameFile(m_dir.filePath(QStringLiteral("klasa 5b-punkty.csv"))));
    }

    void changedOnDisk_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("unchanged") << Change::None << false;
        QTest::newRow("another modification time") << Change::Time << true;
        QTest::newRow("another size") << Change::Size << true;
        QTest::newRow("other bytes of the same size and time") << Change::BytesOnly << true;
    }
    void changedOnDisk()
    {
        QFETCH(Change, change);
        QFETCH(bool, changed);
        const SheetFile file = SheetFile::load(m_path);
        // The fetched variable hides the function of the same name, hence the leading "::".
        QVERIFY(::change(m_path, change));
        QCOMPARE(file.changedOnDisk(), changed);
    }

    // A file gone or unreadable since it was opened is not known to be unchanged.
    void changedOnDiskUnreadable()
    {
        const SheetFile file = SheetFile::load(m_path);
        QVERIFY(QFile::remove(m_path));
        QVERIFY_THROWS_EXCEPTION(Error, file.changedOnDisk());
        // The target is a different path, yet saving fails because the opened file can no longer
        // be compared.
        QVERIFY_THROWS_EXCEPTION(Error, file.save(m_path + "-kopia", "x"));
        QVERIFY(!QFileInfo::exists(m_path + "-kopia"));
    }

    // The old content is never written once the file changed: neither over the teacher's newer
    // file nor as a copy beside it.
    void saveRefusedWhenChanged_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("overOriginal");
        // Three kinds of change times two targets: six rows.
        for (const auto& [name, how] : { std::pair("time", Change::Time),
                 std::pair("size", Change::Size), std::pair("bytes", Change::BytesOnly) }) {
            QTest::addRow("over the original, changed %s", name) << how << true;
            QTest::addRow("a copy beside it, changed %s", name) << how << false;
        }
    }
    void saveRefusedWhenChanged()
    {
        QFETCH(Change, change);
        QFETCH(bool, overOriginal);
        const SheetFile file = SheetFile::load(m_path);
        QVERIFY(::change(m_path, change));
        // Read after the change: this newer content, not the bytes held in memory, is what must
        // survive the refused save.
        const QByteArray teachers = readBytes(m_path);
        const QString target
            = overOriginal ? m_path : m_dir.filePath(QStringLiteral("klasa 5b-punkty.csv"));
        try {
            file.save(target, file.bytes() + "scored");
            QFAIL("saved");
        } catch (const Error& error) {
            QVERIFY2(error.message().contains(QStringLiteral("zmienił się od otwarcia")),
                qPrintable(error.message()));
        }
        QCOMPARE(readBytes(m_path), teachers);
        // Neither the copy nor a temporary file, hidden or not, may remain after a refusal.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "klasa 5b.csv" });
    }

    void saveWhenUnchanged_data()
    {
        QTest::addColumn<bool>("overOriginal");
        QTest::newRow("a copy beside it") << false;
        QTest::newRow("over the original") << true;
    }
    void saveWhenUnchanged()
    {
        QFETCH(bool, overOriginal);
        const SheetFile file = SheetFile::load(m_path);
        const QString target
            = overOriginal ? m_path : m_dir.filePath(QStringLiteral("klasa 5b-punkty.csv"));
        file.save(target, "scored");
        QCOMPARE(readBytes(target), QByteArray("scored"));
        // Saving a copy leaves the opened file as it was; over the original there is nothing more
        // to compare.
        if (!overOriginal)
            QCOMPARE(readBytes(m_path), Opened);
    }

#ifdef Q_OS_UNIX
    // A device is no file to save a sheet into.
    void saveIntoDevice()
    {
        const SheetFile file = SheetFile::load(m_path);
        try {
            file.save(QStringLiteral("/dev/null"), "scored");
            QFAIL("saved");
        } catch (const Error& error) {
            QCOMPARE(error.message(), QStringLiteral("to nie jest zwykły plik"));
        }
    }

    // A write that fails (the file size limit stands in for a full disk) is an error: an
    // earlier file stays as it was, and nothing is left behind.
    void failedWrite()
    {
        const SheetFile file = SheetFile::load(m_path);
        const QString target = m_dir.filePath(QStringLiteral("klasa 5b-punkty.csv"));
        QVERIFY(writeBytes(target, "earlier"));
        rlimit previous {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // save() can report.
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        // Lowers only the soft limit, to 1000 bytes against the 5000 written. The hard limit
        // stays, because an unprivileged process could not raise it again.
        const rlimit small { 1000, previous.rlim_max };
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // A flag instead of QFAIL inside the try block: QFAIL returns from the function, and the
        // limit and the signal handler would then stay changed for the tests that follow.
        bool failed = false;
        try {
            file.save(target, QByteArray(5000, 'x'));
        } catch (const Error&) {
            failed = true;
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousHandler);
        QVERIFY(failed);
        QCOMPARE(readBytes(target), QByteArray("earlier"));
        QCOMPARE(readBytes(m_path), Opened);
        // Sorted by name, with "-" before "."; just the two files known beforehand.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ "klasa 5b-punkty.csv", "klasa 5b.csv" }));
    }
#endif

private:
    // One directory for the whole run, removed together with the test object.
    QTemporaryDir m_dir;
    QString m_path;
};

// Sets up a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestSheetFile)
#include "tst_sheetfile.moc"
