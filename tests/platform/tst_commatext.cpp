/*
 * Runs comma-separated texts through splitCommaText and compares the whole list of items, so both
 * the number of items and their order count. The rows fix how commas, blanks, control characters,
 * quotes and zero characters end or shape an item.
 */
#include "core/CommaText.h"

#include <QTest>

class TestCommaText : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain items") << "1,2,3" << QStringList { "1", "2", "3" };
        QTest::newRow("empty text") << "" << QStringList {};
        QTest::newRow("two commas give an empty item") << "1,,2" << QStringList { "1", "", "2" };
        QTest::newRow("leading comma") << ",5" << QStringList { "", "5" };
        // Not symmetric with a leading comma: ",5" gives an empty first item, but "1,2," gives no
        // empty last one.
        QTest::newRow("trailing comma gives nothing") << "1,2," << QStringList { "1", "2" };
        QTest::newRow("tabs around items") << "\t1\t,\t2\t" << QStringList { "1", "2" };
        QTest::newRow("control character ends an item") << "1\t2" << QStringList { "1", "2" };
        QTest::newRow("quoted item") << "\"A,B\",C" << QStringList { "A,B", "C" };
        QTest::newRow("doubled quote inside") << "\"A\"\"B\"" << QStringList { "A\"B" };
        // An item whose quote is never closed loses its last character: "ABC becomes AB.
        QTest::newRow("missing closing quote") << "\"ABC" << QStringList { "AB" };
        QTest::newRow("text after closing quote") << "\"A\"B,C" << QStringList { "A", "B", "C" };
        QTest::newRow("empty quoted item") << "\"\",1" << QStringList { "", "1" };
        QTest::newRow("quote inside plain item") << "A\"B" << QStringList { "A\"B" };
        QTest::newRow("zero character ends the text")
            << QString("1,") + QChar(0) + "2" << QStringList { "1" };
        // The zero cuts the text to "AB, which has no closing quote, so B is dropped too and A
        // remains.
        QTest::newRow("zero character ends a quoted item")
            << QString("\"AB") + QChar(0) + "C\"" << QStringList { "A" };
        QTest::newRow("zero character right after an item")
            << QString("1") + QChar(0) << QStringList { "1" };
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(splitCommaText(text), items);
    }
};

QTEST_APPLESS_MAIN(TestCommaText)
#include "tst_commatext.moc"
