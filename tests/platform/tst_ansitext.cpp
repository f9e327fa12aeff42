/*
 * Checks the conversion between bytes and QString in both directions, the splitting into lines and
 * the reading of a file. Bytes that are valid UTF-8 are decoded as such and others as
 * Windows-1250, and a zero byte ends the text before that choice is made. ansiEncodingOf reports
 * the choice, so that encodeAnsiText can restore the bytes a text was read from.
 */
#include "core/AnsiText.h"
#include "core/Error.h"

#include <QDir>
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
        // Windows-1250 assigns nothing to 0x81. Keeping it as U+0081 loses no information, so
        // encoding can give the same byte back.
        QTest::newRow("euro sign, undefined byte kept as its C1 control")
            << QByteArray("\x80\x81\xff") << QString::fromUtf16(u"\u20ac\u0081\u02d9");
        // The length is passed because the constructor would otherwise stop at the embedded zero.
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
        // The closing break ends the last line and does not start an empty one.
        QTest::newRow("LF") << "a\nb\n" << QStringList { "a", "b" };
        QTest::newRow("CR") << "a\rb" << QStringList { "a", "b" };
        QTest::newRow("CRLF") << "a\r\nb\r\n" << QStringList { "a", "b" };
        // Only CR directly followed by LF counts as one break.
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
        // 0xb9 on its own is not valid UTF-8, so the file is read as Windows-1250, where it is
        // "ą".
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
            // The message shows the path with the separators of the platform.
            QCOMPARE(e.message(), "Cannot open file " + QDir::toNativeSeparators(path));
        }
    }

    // A text read with decodeAnsiText and written back in the encoding it was read in gives the
    // same bytes.
    void encodesBackAsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("Wiek;12") << true;
        QTest::newRow("UTF-8 Polish") << QByteArray("Krzy\xc5\xbcowy") << true;
        QTest::newRow("Windows-1250 Polish") << QByteArray("Krzy\xbfowy \xa3\xb9\xea") << false;
        QByteArray everyByte;
        // Starts at 1, since a zero byte would end the text at once.
        for (int byte = 1; byte < 256; ++byte)
            everyByte += char(byte);
        QTest::newRow("every byte of Windows-1250") << everyByte << false;
        // 0xff would make the bytes invalid as UTF-8, but it stands after the zero and does not
        // count.
        QTest::newRow("UTF-8 up to a zero byte") << QByteArray("\xc5\xbc\0\xff", 4) << true;
    }
    void encodesBackAsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const AnsiEncoding encoding = ansiEncodingOf(bytes);
        QCOMPARE(encoding == AnsiEncoding::Utf8, utf8);
        // Only the bytes before the first zero can come back, because decoding stops there.
        const QByteArray text
            = bytes.left(bytes.indexOf('\0') >= 0 ? bytes.indexOf('\0') : bytes.size());
        QCOMPARE(encodeAnsiText(decodeAnsiText(bytes), encoding), text);
    }

    void refusesWhatWindows1250CannotHold()
    {
        // Characters without a Windows-1250 byte must raise an Error and not be replaced silently.
        QVERIFY_THROWS_EXCEPTION(
            Error, encodeAnsiText(QStringLiteral("日本"), AnsiEncoding::Windows1250));
        // In Latin-1 but not in Windows-1250.
        QVERIFY_THROWS_EXCEPTION(
            Error, encodeAnsiText(QStringLiteral("ã"), AnsiEncoding::Windows1250));
    }
};

QTEST_APPLESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
