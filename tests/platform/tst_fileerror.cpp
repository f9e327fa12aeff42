/*
 * Checks the wording of file errors in two steps: fileProblemOf turns a system code into a
 * problem, and fileProblemText turns that into the text shown. A real failed open then goes
 * through fileErrorReason, which depends on the system's last error code. That code is shared
 * state, so it is cleared before the call whose reason is wanted.
 */
#include "core/FileError.h"

#include <QFile>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

class TestFileError : public QObject
{
    Q_OBJECT
private slots:
    // The system's codes of the common reasons, each in Polish.
    void commonReasons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
#ifdef Q_OS_WIN
        // The Windows constants are not of type int, and a row's values must have exactly the type
        // of their column, hence the casts.
        QTest::newRow("disk full") << int(ERROR_DISK_FULL) << "brak miejsca na dysku";
        QTest::newRow("handle disk full") << int(ERROR_HANDLE_DISK_FULL) << "brak miejsca na dysku";
        QTest::newRow("too large")
            << int(ERROR_FILE_TOO_LARGE) << "plik przekroczyłby dozwolony rozmiar";
        QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << "brak uprawnień";
        QTest::newRow("no file") << int(ERROR_FILE_NOT_FOUND) << "nie ma takiego pliku ani folderu";
        QTest::newRow("no path") << int(ERROR_PATH_NOT_FOUND) << "nie ma takiego pliku ani folderu";
        QTest::newRow("write protected")
            << int(ERROR_WRITE_PROTECT) << "nośnik jest tylko do odczytu";
        QTest::newRow("held by another program")
            << int(ERROR_SHARING_VIOLATION) << "plik jest otwarty w innym programie";
        QTest::newRow("another reason") << int(ERROR_INVALID_PARAMETER) << "";
#else
        QTest::newRow("no space") << ENOSPC << "brak miejsca na dysku";
        QTest::newRow("quota") << EDQUOT << "brak miejsca na dysku";
        QTest::newRow("too large") << EFBIG << "plik przekroczyłby dozwolony rozmiar";
        QTest::newRow("access") << EACCES << "brak uprawnień";
        QTest::newRow("not permitted") << EPERM << "brak uprawnień";
        QTest::newRow("a folder") << EISDIR << "to folder, a nie plik";
        QTest::newRow("no such file") << ENOENT << "nie ma takiego pliku ani folderu";
        QTest::newRow("part of the path not a folder")
            << ENOTDIR << "nie ma takiego pliku ani folderu";
        QTest::newRow("read-only file system") << EROFS << "nośnik jest tylko do odczytu";
        // A code outside the known reasons gives an empty text rather than a general message, so a
        // caller can tell that it needs another source.
        QTest::newRow("another reason") << EINVAL << "";
#endif
    }
    void commonReasons()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QCOMPARE(fileProblemText(fileProblemOf(code)), reason);
    }

    // The reason comes from the failed call itself; where the system gave none, the file's own.
    void reasonOfAFailedOpen()
    {
        QFile missing(QStringLiteral("/nonexistent/wyniki.csv"));
        // Without this, a code left by an earlier call could be taken for the reason of this open.
        clearSystemError();
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        // Read directly after the open, since another system call in between could replace the
        // code.
        QCOMPARE(fileErrorReason(missing), QStringLiteral("nie ma takiego pliku ani folderu"));
        clearSystemError();
        // With the code cleared, the same failed file object still holds Qt's own message, and
        // that is what comes back.
        QCOMPARE(fileErrorReason(missing), missing.errorString());
    }
};

QTEST_APPLESS_MAIN(TestFileError)
#include "tst_fileerror.moc"
