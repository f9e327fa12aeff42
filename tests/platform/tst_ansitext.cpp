#include "AnsiText.h"
#include "Error.h"

#include <QTemporaryDir>
#include <QTest>

class TestAnsiText : public QObject
{
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("DATA 1,2") << "DATA 1,2";
        QTest::newRow("UTF-8 Polish") << QByteArray("zażółć") << QString::fromUtf8("zażółć");
        QTest::newRow("Windows-1250 Polish")
            << QByteArray("za\xbf\xf3\xb3\xe6") << QString::fromUtf8("zażółć");
        QTest::newRow("zero byte ends the text") << QByteArray("AB\0CD", 5) << "AB";
        QTest::newRow("invalid byte after zero is not read")
            << QByteArray("\xc5\xbc\0\xff", 4) << QString::fromUtf8("ż");
        QTest::newRow("empty") << QByteArray() << "";
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeAnsiText(bytes), text);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << "a\nb\n" << QStringList { "a", "b" };
        QTest::newRow("CR") << "a\rb" << QStringList { "a", "b" };
        QTest::newRow("CRLF") << "a\r\nb\r\n" << QStringList { "a", "b" };
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList { "a", "", "b" };
        QTest::newRow("empty lines kept") << "a\n\nb" << QStringList { "a", "", "b" };
        QTest::newRow("empty") << "" << QStringList {};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(splitLines(text), lines);
    }

    void readsFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("dane.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x\xb9");
        file.close();
        QCOMPARE(readAnsiTextFile(file.fileName()), QString::fromUtf8("xą"));
    }

    void missingFileNamesThePath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("dane.txt");
        try {
            readAnsiTextFile(path);
            QFAIL("no error raised");
        } catch (const Error& e) {
            QCOMPARE(e.message(), "Cannot open file " + path);
        }
    }
};

QTEST_APPLESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
