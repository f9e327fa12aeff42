/*
 * Runs writeFileWhole against real paths and looks at three things: the bytes the file ends up
 * with, the Error raised where nothing can be written, and what else is left in the folder. The
 * tests that write a named file do so in a QTemporaryDir of their own and read it back through
 * readBytes. Listing that folder with hidden files included would show a leftover temporary file.
 * The device and failed-write cases are built on Unix alone.
 */
#include "core/Error.h"
#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// A file that cannot be opened gives a marker text, so a missing file shows up in the comparison
// instead of passing for an empty one.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void writesWhole_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::newRow("a new file") << QByteArray();
        QTest::newRow("over a longer file") << QByteArray(10000, 'e');
    }
    void writesWhole()
    {
        QFETCH(QByteArray, earlier);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("punkty.csv"));
        // An empty value means no file is made at all. The other row leaves 10000 bytes, whose
        // tail would show behind the short text if the old content were not dropped. The QFile
        // closes at the end of this block, before the path is written again.
        if (!earlier.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        writeFileWhole(path, "Wiek;Krzyżowy\r\n");
        QCOMPARE(readBytes(path), QByteArray("Wiek;Krzyżowy\r\n"));
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "punkty.csv" });
    }

    void folder()
    {
        QTemporaryDir dir;
        try {
            writeFileWhole(dir.path(), "x");
            QFAIL("written");
        } catch (const Error& error) {
            QCOMPARE(error.message(), QStringLiteral("to folder, a nie plik"));
        }
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

#ifdef Q_OS_UNIX
    // A device is written into, not replaced by a file.
    void device()
    {
        writeFileWhole(QStringLiteral("/dev/null"), "x");
        QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
    }

    // A failed write (the file size limit stands in for a full disk) raises its reason; the
    // earlier file stays, and no temporary file is left behind.
    void failedWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("punkty.csv"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        rlimit previous {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignored, the
        // write fails with an error code instead.
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit alone: the hard one stays, so the old value can be set again
        // without privileges. 5000 bytes against 1000 must fail.
        const rlimit small { 1000, previous.rlim_max };
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // Kept for checking after the limit and the handler are restored: a failing QVERIFY leaves
        // the function at once and would carry both into later tests.
        QString reason;
        try {
            writeFileWhole(path, QByteArray(5000, 'x'));
        } catch (const Error& error) {
            reason = error.message();
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousHandler);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(readBytes(path), QByteArray("earlier"));
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "punkty.csv" });
    }
#endif
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
