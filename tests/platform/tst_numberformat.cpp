/*
 * Checks the text made from doubles, in general and two-decimal form, and the decimal separator
 * taken from the environment. The tables spell their expected texts with a comma, and the general
 * test derives the point form from the same row. Only the separator test depends on LANG; the
 * others pass the separator in.
 */
#include "core/NumberFormat.h"

#include <QTest>
#include <clocale>

class TestNumberFormat : public QObject
{
    Q_OBJECT
private slots:
    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("comma");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole number") << 1.0 << "1";
        QTest::newRow("quarter second") << 0.25 << "0,25";
        QTest::newRow("milliseconds") << 0.312 << "0,312";
        QTest::newRow("1234 ms") << 1.234 << "1,234";
        QTest::newRow("negative") << -2.5 << "-2,5";
        // Fifteen significant digits are kept: three before the separator leave twelve after it.
        QTest::newRow("ratio of ticks") << 1000.0 / 3.0 << "333,333333333333";
        // Sixteen nines rounded to fifteen digits carry up to 1, and no zeros trail behind.
        QTest::newRow("rounding carries") << 0.9999999999999999 << "1";
        QTest::newRow("smallest fixed") << 0.00001 << "0,00001";
        QTest::newRow("below fixed range") << 0.000001 << "1E-6";
        QTest::newRow("scientific fraction") << 0.0000015 << "1,5E-6";
        QTest::newRow("15 integer digits") << 123456789012345.0 << "123456789012345";
        // One digit too many for fixed notation: the mantissa 1.234567890123456 is rounded to
        // fifteen digits, so its end 3456 becomes 346.
        QTest::newRow("16 integer digits") << 1234567890123456.0 << "1,23456789012346E15";
        QTest::newRow("large power") << 1e20 << "1E20";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, comma);
        QCOMPARE(formatGeneral(value, u','), comma);
        QString point = comma;
        QCOMPARE(formatGeneral(value, u'.'), point.replace(u',', u'.'));
    }

    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("comma");
        QTest::newRow("whole") << 100.0 << "100,00";
        // Rounding to two decimals carries through every nine and adds an integer digit.
        QTest::newRow("rounded") << 999.996 << "1000,00";
        QTest::newRow("negative") << -0.5 << "-0,50";
        QTest::newRow("no thousands separator") << 1234567.891 << "1234567,89";
    }
    void fixed()
    {
        QFETCH(double, value);
        QFETCH(QString, comma);
        QCOMPARE(formatFixed(value, 2, u','), comma);
    }

    // The test runs under the C locale and again under the Polish and the American one, inside
    // an application, which sets the C library's locale from LANG as the programs do.
    void separatorFromLocale()
    {
        const bool polish = qEnvironmentVariable("LANG").startsWith(u"pl_PL");
#ifndef Q_OS_WIN // Windows has no C library locale from LANG; Wine takes it as the user's region
        // Without this check, a missing locale would show up below as a wrong separator.
        if (polish) {
            QVERIFY2(QByteArray(std::localeconv()->decimal_point) == ",",
                "the pl_PL.UTF-8 locale is not generated on this machine");
        }
#endif
        QCOMPARE(decimalSeparator(), polish ? QChar(u',') : QChar(u'.'));
    }
};

// An appless main would create no application, leaving the C library in its startup "C" locale.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
