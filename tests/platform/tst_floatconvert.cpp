/*
 * Tests the conversion of text to float and double with a decimal separator chosen by the caller.
 * One table lists texts that must give a value and another those that must give an empty optional;
 * further tests cover double range, the process locale and very long input. Values too small
 * become zero and are accepted, while values that would round to infinity are refused.
 */
#include "core/FloatConvert.h"

#include <QTest>
#include <cfloat>
#include <clocale>
#include <string>

class TestFloatConvert : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<float>("value");
        const QChar comma(u',');
        const QChar point(u'.');
        QTest::newRow("comma fraction") << "0,25" << comma << 0.25f;
        QTest::newRow("point fraction") << "0.25" << point << 0.25f;
        QTest::newRow("whole number") << "80" << comma << 80.0f;
        QTest::newRow("blanks around") << "  80  " << comma << 80.0f;
        QTest::newRow("minus") << "-1" << comma << -1.0f;
        QTest::newRow("blanks then plus") << " +2,5" << comma << 2.5f;
        QTest::newRow("no digit before separator") << ",5" << comma << 0.5f;
        QTest::newRow("no digit after separator") << "5," << comma << 5.0f;
        QTest::newRow("exponent") << "1e38" << comma << 1e38f;
        QTest::newRow("capital exponent, signs") << "-2,5E+2" << comma << -250.0f;
        QTest::newRow("negative exponent") << "25e-2" << point << 0.25f;
        QTest::newRow("separator before exponent") << "5,e1" << comma << 50.0f;
        QTest::newRow("leading zeros") << "000,5" << comma << 0.5f;
        // FLT_MAX is about 3.40282347e38, so this text lies slightly above it, yet nearer to it
        // than to the next step, 2^128. It therefore counts as in range.
        QTest::newRow("rounds down to largest float") << "3,4028235e38" << comma << FLT_MAX;
        // Rounded once, from the text: through a double these would round twice and miss.
        QTest::newRow("just above halfway between two floats")
            << "1,0000000596046447753906250001" << comma << 0x1.000002p0f;
        // The midpoint between 1 and the next float is 1 + 2^-24 = 1.000000059604644775390625.
        // This text is 1e-28 below it, so 1 is the nearer float.
        QTest::newRow("just below halfway between two floats")
            << "1.0000000596046447753906249999" << point << 1.0f;
        // The midpoint between FLT_MAX and 2^128 ends in ...448; a tenth less still rounds down to
        // FLT_MAX.
        QTest::newRow("just below halfway to infinity")
            << "340282356779733661637539395458142568447,9" << comma << FLT_MAX;
        QTest::newRow("too small rounds to zero") << "1e-50" << comma << 0.0f;
        QTest::newRow("too small for a double") << "1e-400" << comma << 0.0f;
        // The smallest positive float is 2^-149, about 1.4013e-45, and 1.4e-45 rounds to it rather
        // than to zero.
        QTest::newRow("smallest subnormal float") << "1,4e-45" << comma << 0x1p-149f;
        // The exponent has 2000 digits and fits no integer type, so it must be handled without
        // overflow; its sign makes the result zero.
        QTest::newRow("huge negative exponent") << "5e-" + QString(2000, u'9') << comma << 0.0f;
    }
    void accepted()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(float, value);
        const std::optional<float> result = tryStrToFloat(text, separator);
        // QVERIFY leaves the function on failure, so the optional is not dereferenced when empty.
        QVERIFY(result.has_value());
        QCOMPARE(*result, value);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        const QChar comma(u',');
        const QChar point(u'.');
        QTest::newRow("empty") << "" << comma;
        QTest::newRow("blanks only") << "   " << comma;
        QTest::newRow("point where comma is the separator") << "0.25" << comma;
        QTest::newRow("comma where point is the separator") << "0,25" << point;
        QTest::newRow("blank inside number") << "1 000" << comma;
        QTest::newRow("thousands separator") << "1.000,5" << comma;
        QTest::newRow("two separators") << "1,2,3" << comma;
        QTest::newRow("letters") << "abc" << comma;
        QTest::newRow("number glued to letters") << "12a" << comma;
        QTest::newRow("separator only") << "," << comma;
        QTest::newRow("sign only") << "-" << comma;
        QTest::newRow("two signs") << "+-1" << comma;
        QTest::newRow("blank after sign") << "- 1" << comma;
        QTest::newRow("exponent without mantissa") << "e5" << comma;
        QTest::newRow("exponent without digits") << "5e" << comma;
        QTest::newRow("exponent sign without digits") << "5e+" << comma;
        QTest::newRow("fraction in exponent") << "1e1,5" << comma;
        // The C library's number parsing accepts nan, inf and hexadecimal forms, so these rows
        // keep such spellings out of the accepted grammar.
        QTest::newRow("nan") << "nan" << point;
        QTest::newRow("inf") << "inf" << point;
        QTest::newRow("infinity") << "-Infinity" << point;
        QTest::newRow("hexadecimal") << "0x1p3" << point;
        // Only ordinary blanks may surround a number; tabs and line breaks, which strtod would
        // skip in front, are refused.
        QTest::newRow("tab before number") << "\t5" << comma;
        QTest::newRow("line break after number") << "5\n" << comma;
        // The zero is a real second character of the QString. Reading the text as a C string would
        // stop before it and wrongly give 5.
        QTest::newRow("zero character") << QStringLiteral("5") + QChar(u'\0') << comma;
        // U+0663 is a digit by Unicode's rules, but only 0 to 9 count here.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0663") << comma;
        QTest::newRow("no-break space") << QString::fromUtf8("\u00a05") << comma;
        QTest::newRow("beyond single precision") << "1e39" << comma;
        QTest::newRow("negative beyond single precision") << "-1e39" << comma;
        QTest::newRow("rounds up to infinity") << "3,4028236e38" << comma;
        // Exactly the midpoint to 2^128: the tie goes to the even significand, which is 2^128,
        // beyond the float range.
        QTest::newRow("halfway to infinity") << "340282356779733661637539395458142568448" << comma;
        QTest::newRow("beyond double precision") << "1e400" << comma;
        QTest::newRow("huge exponent") << "5e" + QString(2000, u'9') << comma;
    }
    void refused()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QVERIFY(!tryStrToFloat(text, separator).has_value());
    }

    void doubleKeepsItsPrecision()
    {
        QCOMPARE(tryStrToDouble("0,1", u','), 0.1);
        // The range checked is that of the target type: the same text is refused as a float.
        QCOMPARE(tryStrToDouble("1e39", u','), 1e39);
        QVERIFY(!tryStrToDouble("1e309", u',').has_value());
    }

    // The C library reads numbers by the process locale; the result must not depend on it.
    void processLocaleDoesNotMatter()
    {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        // Copied because a later setlocale call may overwrite the string that the pointer refers
        // to.
        const std::string saved = previous ? previous : "C";
        if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8")
            && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            QSKIP("no locale with a decimal comma installed");
        const std::optional<float> point = tryStrToFloat("0.5", u'.');
        const std::optional<float> comma = tryStrToFloat("0,5", u',');
        // Restored before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the changed locale to the tests that follow.
        std::setlocale(LC_NUMERIC, saved.c_str());
        QCOMPARE(point, 0.5f);
        QCOMPARE(comma, 0.5f);
    }

    void longTexts_data()
    {
        // Lengths of 100,000 characters show that the text may not be cut to a fixed size, nor its
        // length decide whether it is accepted.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<float>("value");
        QTest::newRow("many leading zeros") << QString(100000, u'0') + "1,5" << true << 1.5f;
        QTest::newRow("many fraction digits")
            << "0," + QString(100000, u'3') << true << 0.33333333f;
        QTest::newRow("many integer digits") << QString(100000, u'9') << false << 0.0f;
        QTest::newRow("many blanks")
            << QString(100000, u' ') + "7" + QString(100000, u' ') << true << 7.0f;
        QTest::newRow("long garbage") << QString(100000, u'x') << false << 0.0f;
    }
    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(float, value);
        const std::optional<float> result = tryStrToFloat(text, u',');
        QCOMPARE(result.has_value(), accepted);
        // Refused rows carry 0.0f only to fill the column; there is no value to compare.
        if (accepted)
            QCOMPARE(*result, value);
    }
};

QTEST_GUILESS_MAIN(TestFloatConvert)
#include "tst_floatconvert.moc"
