#include "CellAddress.h"
#include "DecimalText.h"
#include "XlsxStyles.h"

#include <QTest>
#include <cmath>

class TestWorkbookValues : public QObject
{
    Q_OBJECT
private slots:
    void exactDecimal_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("exact"); // empty: refused

        QTest::newRow("as LibreOffice stores it") << "0.336"
                                                  << "0.336";
        QTest::newRow("Excel's seventeen digits") << "0.33600000000000002"
                                                  << "0.336";
        // =0,1+0,2 stores a binary tail that no spreadsheet shows or compares.
        QTest::newRow("binary tail of 0.1 + 0.2") << "0.30000000000000004"
                                                  << "0.3";
        QTest::newRow("one binary step below a threshold") << "0.35999999999999993"
                                                           << "0.36";
        QTest::newRow("sixteen digits rounded to fifteen") << "0.1234567890123456"
                                                           << "0.123456789012346";
        QTest::newRow("digits beyond a double's") << "0.3360000000000000000001"
                                                  << "0.336";
        QTest::newRow("whole number") << "12"
                                      << "12";
        QTest::newRow("trailing zeros") << "12.500"
                                        << "12.5";
        QTest::newRow("leading zeros and plus") << "+007.25"
                                                << "7.25";
        QTest::newRow("negative") << "-1.5"
                                  << "-1.5";
        QTest::newRow("negative zero") << "-0"
                                       << "0";
        QTest::newRow("exponent with zeros (LibreOffice's .xlsx)") << "1E-005"
                                                                   << "0.00001";
        QTest::newRow("small exponent") << "-1.5e-05"
                                        << "-0.000015";
        QTest::newRow("large exponent") << "1E+15"
                                        << "1000000000000000";
        QTest::newRow("beyond 2^53, as a spreadsheet shows it") << "12345678901234567890"
                                                                << "12345678901234600000";
        QTest::newRow("point without whole part") << ".5"
                                                  << "0.5";
        // Fifteen digits would round it past the largest double.
        QTest::newRow("largest double kept whole") << "1.7976931348623157E+308"
                                                   << "17976931348623157" + QString(292, u'0');
        QTest::newRow("smallest subnormal") << "4.9406564584124654E-324"
                                            << "0." + QString(323, u'0') + "494065645841247";
        QTest::newRow("beyond a double") << "1E+309"
                                         << "";
        QTest::newRow("decimal comma") << "0,336"
                                       << "";
        QTest::newRow("blank around") << " 1"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("sign alone") << "-"
                                    << "";
        QTest::newRow("exponent without digits") << "1E"
                                                 << "";
        QTest::newRow("NaN") << "NaN"
                             << "";
        QTest::newRow("INF") << "INF"
                             << "";
        QTest::newRow("hexadecimal") << "0x10"
                                     << "";
        QTest::newRow("two points") << "1.2.3"
                                    << "";
    }
    void exactDecimal()
    {
        QFETCH(QString, stored);
        QFETCH(QString, exact);
        const std::optional<QString> result = exactDecimalText(stored);
        if (exact.isEmpty())
            QVERIFY2(!result, qPrintable(result.value_or(QString())));
        else
            QCOMPARE(result.value_or(QStringLiteral("(refused)")), exact);
    }

    // Read back as a double, the text is the double the file stored.
    void exactDecimalIsTheStoredDouble_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("0.336") << "0.336";
        QTest::newRow("0.1 + 0.2") << "0.30000000000000004";
        QTest::newRow("2/3") << "0.66666666666666663";
        QTest::newRow("tiny") << "2.2250738585072014E-308";
        QTest::newRow("huge") << "-9.8765432109876543E+250";
    }
    void exactDecimalIsTheStoredDouble()
    {
        QFETCH(QString, stored);
        const std::optional<QString> exact = exactDecimalText(stored);
        QVERIFY(exact);
        QVERIFY(!exact->contains(u'e') && !exact->contains(u'E'));
        QCOMPARE(exact->toDouble(), stored.toDouble());
    }

    void serialDate_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text"); // empty: not a date

        QTest::newRow("a school day") << 45537.0 << false << "2024-09-02";
        QTest::newRow("with noon") << 45538.5 << false << "2024-09-03T12:00:00";
        QTest::newRow("with milliseconds")
            << 45537.0 + 0.336 / 86400 << false << "2024-09-02T00:00:00.336";
        QTest::newRow("a time alone") << 0.75 << false << "18:00:00";
        QTest::newRow("zero") << 0.0 << false << "00:00:00";
        QTest::newRow("first day") << 1.0 << false << "1900-01-01";
        QTest::newRow("Excel's 1900-02-29") << 60.0 << false << "1900-02-29";
        QTest::newRow("the day before") << 59.0 << false << "1900-02-28";
        QTest::newRow("the day after") << 61.0 << false << "1900-03-01";
        QTest::newRow("last day") << 2958465.0 << false << "9999-12-31";
        QTest::newRow("past the last day") << 2958466.0 << false << "";
        QTest::newRow("negative") << -1.0 << false << "";
        QTest::newRow("not finite") << double(INFINITY) << false << "";
        QTest::newRow("1904 system") << 1.0 << true << "1904-01-02";
        QTest::newRow("1904 system, a school day") << 44075.0 << true << "2024-09-02";
        QTest::newRow("rounds up to the next day") << 45537.9999999999 << false << "2024-09-03";
    }
    void serialDate()
    {
        QFETCH(double, serial);
        QFETCH(bool, date1904);
        QFETCH(QString, text);
        QCOMPARE(serialDateText(serial, date1904).value_or(QString()), text);
    }

    void dateFormat_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");

        QTest::newRow("built-in general") << 0 << "" << false;
        QTest::newRow("built-in 0.00") << 2 << "" << false;
        QTest::newRow("built-in 14 (a date)") << 14 << "" << true;
        QTest::newRow("built-in 22 (date and time)") << 22 << "" << true;
        QTest::newRow("built-in 23") << 23 << "" << false;
        QTest::newRow("built-in 46 ([h]:mm:ss)") << 46 << "" << true;
        QTest::newRow("built-in 49 (text)") << 49 << "" << false;
        QTest::newRow("custom date") << 164 << "dd\\.mm\\.yyyy" << true;
        QTest::newRow("custom with locale") << 165 << "[$-415]d mmmm yyyy;@" << true;
        QTest::newRow("custom time") << 166 << "hh:mm:ss" << true;
        QTest::newRow("elapsed minutes") << 167 << "[mm]:ss" << true;
        QTest::newRow("General") << 168 << "General" << false;
        QTest::newRow("two decimals") << 169 << "0.00" << false;
        QTest::newRow("quoted letters") << 170 << "0.0\" dm\"" << false;
        QTest::newRow("escaped letter") << 171 << "0\\d" << false;
        QTest::newRow("colour and condition") << 172 << "[Red][<=100]0.00;0.00" << false;
        QTest::newRow("currency") << 173 << "#,##0.00\\ [$zł-415]" << false;
        QTest::newRow("scientific") << 174 << "0.00E+00" << false;
        QTest::newRow("LibreOffice's boolean") << 175 << "\"TRUE\";\"TRUE\";\"FALSE\"" << false;
        QTest::newRow("custom code replaces a built-in date") << 14 << "0.00" << false;
    }
    void dateFormat()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(XlsxStyles::isDateFormat(id, code), date);
    }

    void cellAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("row"); // -1: refused
        QTest::addColumn<qint64>("column");

        QTest::newRow("A1") << "A1" << qint64(0) << qint64(0);
        QTest::newRow("C5") << "C5" << qint64(4) << qint64(2);
        QTest::newRow("absolute") << "$AA$10" << qint64(9) << qint64(26);
        QTest::newRow("last cell") << "XFD1048576" << qint64(1048575) << qint64(16383);
        QTest::newRow("lower case") << "b2" << qint64(1) << qint64(1);
        QTest::newRow("column beyond") << "XFE1" << qint64(-1) << qint64(0);
        QTest::newRow("row beyond") << "A1048577" << qint64(-1) << qint64(0);
        QTest::newRow("row 0") << "A0" << qint64(-1) << qint64(0);
        QTest::newRow("no row") << "A" << qint64(-1) << qint64(0);
        QTest::newRow("no column") << "5" << qint64(-1) << qint64(0);
        QTest::newRow("trailing") << "A1:B2" << qint64(-1) << qint64(0);
        QTest::newRow("Polish letter") << "Ą1" << qint64(-1) << qint64(0);
        QTest::newRow("many letters") << "AAAAAAAAAAAAAAAAAAAA1" << qint64(-1) << qint64(0);
    }
    void cellAddress()
    {
        QFETCH(QString, name);
        QFETCH(qint64, row);
        QFETCH(qint64, column);
        const std::optional<CellAddress> address = CellAddress::parse(name);
        if (row < 0) {
            QVERIFY(!address);
            return;
        }
        QVERIFY(address);
        QCOMPARE(address->row, row);
        QCOMPARE(address->column, column);
        QCOMPARE(address->name(), name.toUpper().remove(u'$'));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookValues)
#include "tst_workbookvalues.moc"
