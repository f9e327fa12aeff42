/*
 * Checks how TBasicRead turns a text of labels and DATA lines into one flat list of strings, and
 * how a cursor then moves through that list. Labels sit in the list among the data, upper-cased
 * and marked with the ending "_#_". SeekLabel puts the cursor on such an entry, and NextItem and
 * NextInt read on from there, stepping over label entries. Failures come as Error, whose message
 * the tests compare through errorOf.
 */
#include "BasicRead.h"
#include "core/Error.h"

#include <QTest>

namespace {

// Gives the message of the Error the action raises, or a null string if it returns normally, so a
// test expecting a message fails when nothing is thrown. An exception of another type is not
// caught here.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestBasicRead : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("label and items on one line")
            << "Lab: DATA 1, 2" << QStringList { "LAB_#_", "1", "2" };
        QTest::newRow("label line then keyword lines")
            << "Lab:\nDATA 1\ndata 2" << QStringList { "LAB_#_", "1", "2" };
        QTest::newRow("any letter case") << "lAb: DaTa 5" << QStringList { "LAB_#_", "5" };
        QTest::newRow("blanks inside a label vanish")
            << "Dane Reakcja : DATA 1" << QStringList { "DANEREAKCJA_#_", "1" };
        QTest::newRow("label indented with tabs")
            << "\t\tLab:\tDATA 1" << QStringList { "LAB_#_", "1" };
        // Blanks go before the items are split: "1 2, 3" becomes "12,3", hence two items and not
        // three.
        QTest::newRow("blanks inside numbers vanish") << "DATA 1 2, 3" << QStringList { "12", "3" };
        // The line's first keyword is taken out and not replaced, so the 7 before it runs into the
        // 1 after it and gives "71".
        QTest::newRow("text before keyword joins first item")
            << "7 DATA 1, 2" << QStringList { "71", "2" };
        QTest::newRow("second keyword acts as comma")
            << "DATA 1, 2 DATA 3" << QStringList { "1", "2", "3" };
        // The first keyword is removed and the second becomes a comma, leaving ",1": an empty
        // item, then "1".
        QTest::newRow("keyword glued to keyword") << "DATADATA1" << QStringList { "", "1" };
        // Taking out the inner DATA closes the rest up into "DATA1". That newly formed keyword
        // then counts as a comma, leaving ",1" as in the row above.
        QTest::newRow("removing the keyword joins a new one")
            << "DADATATA1" << QStringList { "", "1" };
        // The keyword at the end also stands for a comma, but no empty item follows it in the
        // result.
        QTest::newRow("keywords instead of every comma")
            << "A: DATA 1 DATA 2DATA3 DATA" << QStringList { "A_#_", "1", "2", "3" };
        QTest::newRow("comment cuts the line") << "DATA 1, 2 ' 3, 4" << QStringList { "1", "2" };
        // The line is cut at the apostrophe, which leaves a quote opened and never closed; one
        // empty item is expected from it, and the 2 is gone.
        QTest::newRow("apostrophe inside quotes still a comment")
            << "DATA \"a'b\", 2" << QStringList { "" };
        // Everything before the colon becomes the label, keyword included, with its blank removed:
        // "DATA 1" turns into "DATA1_#_".
        QTest::newRow("colon in a data line makes a label")
            << "DATA 1: DATA 2" << QStringList { "DATA1_#_", "2" };
        QTest::newRow("items without keyword add nothing") << "1, 2, 3" << QStringList {};
        QTest::newRow("label line without keyword") << "Lab: 1, 2" << QStringList { "LAB_#_" };
        QTest::newRow("empty label") << ": DATA 1" << QStringList { "_#_", "1" };
        QTest::newRow("two commas give an empty item")
            << "DATA 1,,2" << QStringList { "1", "", "2" };
        QTest::newRow("keyword alone gives nothing") << "DATA" << QStringList {};
        QTest::newRow("CR line ends") << "A:\rDATA 1\rDATA 2" << QStringList { "A_#_", "1", "2" };
        QTest::newRow("CRLF line ends") << "A:\r\nDATA 1\r\n" << QStringList { "A_#_", "1" };
        // The zero is appended as a QChar because a plain string literal would already end at it
        // on conversion to QString.
        QTest::newRow("zero ends the text") << QString("A: DATA 1\nDATA 2") + QChar(0) + "\nDATA 3"
                                            << QStringList { "A_#_", "1", "2" };
        QTest::newRow("Polish letters upper-cased") << QString::fromUtf8(
            "zółć: DATA ą") << QStringList { QString::fromUtf8("ZÓŁĆ_#_"), QString::fromUtf8("Ą") };
        QTest::newRow("control characters around the line")
            << "\x01\x02 DATA 1 \x1f" << QStringList { "1" };
        QTest::newRow("empty text") << "" << QStringList {};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        const TBasicRead reader(text);
        QCOMPARE(reader.items(), items);
        QCOMPARE(reader.cursor(), 0);
    }

    void readsFromTheLabelOnAcrossSections()
    {
        // The list is A_#_, 1, 2, B_#_, 3, A_#_, 9, with the cursor counting from 0. A label does
        // not end a section: reading from B runs on over the entry at 5 to the 9, and reading from
        // A runs on over B to the 3.
        TBasicRead reader("A: DATA 1, 2\nB:\nDATA 3\nA: DATA 9");
        reader.SeekLabel("b");
        QCOMPARE(reader.NextInt(), 3);
        QCOMPARE(reader.NextInt(), 9); // steps over the second label entry
        reader.SeekLabel("A");
        QCOMPARE(reader.cursor(), 0); // the first label of that name
        QCOMPARE(reader.NextInt(), 1);
        QCOMPARE(reader.NextInt(), 2);
        QCOMPARE(reader.NextInt(), 3);
    }

    void runningOutStaysOut()
    {
        TBasicRead reader("A: DATA 1");
        reader.SeekLabel("A");
        QCOMPARE(reader.NextItem(), QStringLiteral("1"));
        // The second round shows that a reader which has run out fails in the same way again and
        // does not start over from -1. Seeking a label afterwards makes it usable again.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(errorOf([&] { reader.NextItem(); }), QStringLiteral("Nie ma więcej danych"));
            QCOMPARE(reader.cursor(), -1);
        }
        reader.SeekLabel("A");
        QCOMPARE(reader.NextInt(), 1);
    }

    void missingLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty file") << ""
                                    << "DaneReakcjaProsta";
        QTest::newRow("other label only") << "Inna: DATA 1"
                                          << "DaneReakcjaProsta";
        // The parser removes blanks from labels in the text, but the name sought keeps its own, so
        // "A B" does not find "AB_#_".
        QTest::newRow("blanks in the name are kept") << "AB: DATA 1"
                                                     << "A B";
        QTest::newRow("other name") << "A: DATA 1\nC: DATA 2"
                                    << "B";
    }
    void missingLabel()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        TBasicRead reader(text);
        // The message repeats the name as the caller wrote it, not upper-cased. The cursor stays
        // at 0, where a new reader starts.
        QCOMPARE(errorOf([&] { reader.SeekLabel(name); }), "Nie odnaleziono etykiety: " + name);
        QCOMPARE(reader.cursor(), 0);
    }

    void notAnInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item");
        // The message quotes the item as stored, which is upper-cased: "zz" is reported as "ZZ".
        QTest::newRow("letters") << "A: DATA zz"
                                 << "ZZ";
        QTest::newRow("empty item") << "A: DATA ,1"
                                    << "";
        QTest::newRow("fraction") << "A: DATA 1.5"
                                  << "1.5";
    }
    void notAnInteger()
    {
        QFETCH(QString, text);
        QFETCH(QString, item);
        TBasicRead reader(text);
        reader.SeekLabel("A");
        QCOMPARE(errorOf([&] { reader.NextInt(); }),
            QStringLiteral("'%1' is not a valid integer value").arg(item));
        // The label is entry 0 and the bad item entry 1. The cursor moves on before the conversion
        // fails, so the next read would not meet the same item again.
        QCOMPARE(reader.cursor(), 2); // already past the item
    }

    void hexadecimalItems()
    {
        // Three hexadecimal prefixes are accepted: "$", "0x" and a bare "x". Since items are
        // stored upper-cased, the conversion meets them as "0X10" and "X1".
        TBasicRead reader("A: DATA $A, 0x10, x1");
        reader.SeekLabel("A");
        QCOMPARE(reader.NextInt(), 10);
        QCOMPARE(reader.NextInt(), 16);
        QCOMPARE(reader.NextInt(), 1);
    }
};

QTEST_APPLESS_MAIN(TestBasicRead)
#include "tst_basicread.moc"
