/*
 * Checks how text becomes a 32-bit integer through two entry points: one returns the value or
 * raises Error, the other returns an optional. Each data function fills a table and the test
 * function of the same base name runs once per row. Accepted text is checked through the raising
 * call only, refused text through both, so the two must agree on what they reject.
 */
#include "core/Error.h"
#include "core/IntConvert.h"

#include <QTest>

class TestIntConvert : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("value");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("leading blanks") << "   7" << 7;
        QTest::newRow("plus sign") << "+5" << 5;
        QTest::newRow("blanks then minus") << "  -3" << -3;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // The literal 2147483648 does not fit an int, so negating it would give a wider type than
        // the qint32 column; -2147483647 - 1 stays an int throughout.
        QTest::newRow("smallest") << "-2147483648" << qint32(-2147483647 - 1);
        QTest::newRow("hex with dollar") << "$1F" << 31;
        QTest::newRow("hex with x") << "x10" << 16;
        QTest::newRow("hex with capital X") << "X10" << 16;
        QTest::newRow("hex with 0x") << "0xff" << 255;
        QTest::newRow("hex with 0X, capitals") << "0XAB" << 171;
        // Hex fills the bit pattern rather than the signed range: all 32 bits set reads as -1,
        // while the decimal 4294967295 would be out of range.
        QTest::newRow("hex takes 32 bits") << "$FFFFFFFF" << -1;
        QTest::newRow("hex after blanks") << " $A" << 10;
    }
    void accepted()
    {
        QFETCH(QString, text);
        QFETCH(qint32, value);
        QCOMPARE(strToInt(text), value);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("sign only") << "-";
        // Blanks are accepted in front of a number but not behind it.
        QTest::newRow("trailing blank") << "12 ";
        QTest::newRow("blank inside number") << "1 2";
        QTest::newRow("letters") << "abc";
        QTest::newRow("number glued to text") << "12a";
        QTest::newRow("decimal fraction") << "1.5";
        QTest::newRow("above range") << "2147483648";
        QTest::newRow("below range") << "-2147483649";
        QTest::newRow("far above range") << "99999999999999999999999";
        QTest::newRow("hex beyond 32 bits") << "$100000000";
        QTest::newRow("hex prefix only") << "0x";
        QTest::newRow("dollar only") << "$";
        QTest::newRow("sign and hex prefix") << "-$10";
        // Letters count as digits only after a prefix: "$1F" gives 31, bare "1F" is refused.
        QTest::newRow("hex digit in decimal") << "1F";
        QTest::newRow("tab before number") << "\t5";
        // U+0663 is the Arabic-Indic digit three, a digit to Unicode, yet only ASCII digits may
        // pass.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0663");
    }
    void refused()
    {
        QFETCH(QString, text);
        QVERIFY(!tryStrToInt(text).has_value());
        try {
            strToInt(text);
            // Reached only if strToInt returned; without it a text wrongly accepted would pass
            // this part unnoticed.
            QFAIL("no error raised");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
};

QTEST_APPLESS_MAIN(TestIntConvert)
#include "tst_intconvert.moc"
