/*
 * Checks the text side of a class sheet through plain functions: the order of two pupils, the grid
 * made from a selection, the text that grid is copied as, and the quotation marks of a message.
 * Each test is a pair of slots: the one ending in _data fills a table, and its namesake runs once
 * per row, fetching the values by column name and comparing the result with the expected one. The
 * cases share no state, so they can run in any order or alone.
 */
#include "ClassSheet.h"
#include "PolishQuotes.h"
#include "SheetOrder.h"
#include "TableCopy.h"

#include <QCollator>
#include <QStandardItemModel>
#include <QTest>
#include <algorithm>

// What the class window gives of a sheet without being a window: the order of its pupils sorted
// by a column, the text its selection is copied as, its messages' quotation marks.
class TestSheetText : public QObject
{
    Q_OBJECT
private slots:
    void order_data()
    {
        // The names and types given here must match the QFETCH lines of order(), and the columns
        // must exist before the first newRow.
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("names");
        // Columns: 0 name, 1 age, 2 Krzyżowy, 3 its points, 4 Razem.
        QTest::newRow("names: Ł after L, in Polish")
            << 0 << Qt::AscendingOrder
            << QStringList { "Kot Ewa", "Lis Jan", "Lzy Ola", "Łabędź Ala", "Nowak Ida" };
        QTest::newRow("names, descending")
            << 0 << Qt::DescendingOrder
            << QStringList { "Nowak Ida", "Łabędź Ala", "Lzy Ola", "Lis Jan", "Kot Ewa" };
        // As texts "101" < "88,5" < "9"; a pupil without a result is last either way.
        QTest::newRow("results as numbers, decimal comma")
            << 2 << Qt::AscendingOrder
            << QStringList { "Nowak Ida", "Kot Ewa", "Łabędź Ala", "Lzy Ola", "Lis Jan" };
        // Not the ascending list reversed: 101, 96, 88,5, 9 turn round, but Lis Ida's place does
        // not apply here: Lis Jan, without a result, stays at the end. The comparison therefore
        // needs the direction itself.
        QTest::newRow("results descending, the missing one still last")
            << 2 << Qt::DescendingOrder
            << QStringList { "Lzy Ola", "Łabędź Ala", "Kot Ewa", "Nowak Ida", "Lis Jan" };
        // Equal totals (5 points) keep the sheet's order; no total (no result, and a refused
        // one) comes last.
        QTest::newRow("totals, ties in the sheet's order")
            << 4 << Qt::DescendingOrder
            << QStringList { "Kot Ewa", "Łabędź Ala", "Lzy Ola", "Lis Jan", "Nowak Ida" };
    }
    void order()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, names);
        const ClassSheet sheet = ClassSheet::load("Nazwisko;Wiek;Krzyżowy\r\n"
                                                  "Łabędź Ala;12;96\r\n"
                                                  "Lzy Ola;12;101\r\n"
                                                  "Lis Jan;12;\r\n"
                                                  "Kot Ewa;12;88,5\r\n"
                                                  "Nowak Ida;12;9\r\n");
        // Row numbers in the sheet's order, one for each of the five pupils loaded above; adding a
        // pupil means adding a number here.
        QList<int> rows { 0, 1, 2, 3, 4 };
        // The locale is fixed, so that Ł sorts after L whatever the language of the machine
        // running the test.
        const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
        // The sort must be stable: where goesBefore puts neither row first, as with the equal
        // totals of rows 0 and 1, they keep the order they had in the list.
        std::stable_sort(rows.begin(), rows.end(), [&](int left, int right) {
            return goesBefore(sheet, column, left, right, collator, order);
        });
        QStringList seen;
        for (const int row : rows)
            seen << sheet.cellText(row, 0, u',');
        QCOMPARE(seen, names);
    }

    void tabSeparated_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("text");
        // An empty cell still takes its place, hence two tabs in a row after "Lis Piotr", and the
        // last line ends with a line break too.
        QTest::newRow("cells apart by tabs, a line a row")
            << QList<QStringList> { { "Nowak Anna", "0,336", "3" }, { "Lis Piotr", "", "0" } }
            << "Nowak Anna\t0,336\t3\nLis Piotr\t\t0\n";
        // A "\r\n" becomes one space, not two. Left in, a tab or a break would shift the cells
        // that follow when the text is pasted.
        QTest::newRow("a tab or a line break inside a cell stays in it as a space")
            << QList<QStringList> { { "a\tb", "spóźniona\r\npowtórzyć", "x\ny" } }
            << "a b\tspóźniona powtórzyć\tx y\n";
        QTest::newRow("nothing") << QList<QStringList> {} << "";
    }
    void tabSeparated()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, text);
        // The slot has the same name as the function tested and hides it inside the class; the
        // leading :: reaches the free function.
        QCOMPARE(::tabSeparated(rows), text);
    }

    void selectedRows_data()
    {
        // Each point is a cell with x as its row and y as its column.
        QTest::addColumn<QList<QPoint>>("cells");
        // The model's column numbers from left to right as seen: with 2, 0, 1 the cell "02" comes
        // before "01". Column 0 has nothing selected there and is left out, as is row 1.
        QTest::addColumn<QList<int>>("columnOrder");
        QTest::addColumn<QList<QStringList>>("rows");
        // A model of 3 rows and 3 columns, cell (row r, column c) reading "rc".
        QTest::newRow("a block, columns in the order seen")
            << QList<QPoint> { { 0, 1 }, { 2, 1 }, { 0, 2 }, { 2, 2 } } << QList { 2, 0, 1 }
            << QList<QStringList> { { "02", "01" }, { "22", "21" } };
        // Cells (0, 0) and (2, 1) span rows 0 and 2 and columns 0 and 1, which gives a grid of two
        // by two with two empty cells; the untouched row 1 does not appear.
        QTest::newRow("a gap in the selection stays an empty cell") << QList<QPoint> { { 0, 0 },
            { 2, 1 } } << QList { 0, 1, 2 } << QList<QStringList> { { "00", "" }, { "", "21" } };
        // One selected cell in each row is enough for the headers: rows 1 and 2 have only their
        // first.
        QTest::newRow("every row: the headers first, on one line")
            << QList<QPoint> { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 2, 0 } }
            << QList { 0, 1, 2 }
            << QList<QStringList> { { "Nazwisko i imię", "Wiek", "Razem" }, { "00", "01", "02" },
                   { "10", "", "" }, { "20", "", "" } };
    }
    void selectedRows()
    {
        QFETCH(QList<QPoint>, cells);
        QFETCH(QList<int>, columnOrder);
        QFETCH(QList<QStringList>, rows);
        QStandardItemModel model(3, 3);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                model.setItem(
                    row, column, new QStandardItem(QStringLiteral("%1%2").arg(row).arg(column)));
        }
        // The first header is broken over two lines for display, while its accessible text is on
        // one line. The expected rows hold the one-line form, so a header copied as displayed
        // would fail.
        const QStringList headers { "Nazwisko\ni imię", "Wiek", "Razem" };
        for (int column = 0; column < 3; ++column) {
            model.setHeaderData(column, Qt::Horizontal, headers[column], Qt::DisplayRole);
            model.setHeaderData(column, Qt::Horizontal,
                QString(headers[column]).replace(u'\n', u' '), Qt::AccessibleTextRole);
        }
        // The indexes keep the order of the case, which in the first one runs down the columns,
        // yet the rows must come out from top to bottom.
        QModelIndexList selected;
        for (const QPoint& cell : cells)
            selected << model.index(cell.x(), cell.y());
        QCOMPARE(::selectedRows(model, selected, columnOrder), rows);
    }

    void polishQuotes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // Straight marks are taken in turn, the first of a pair opening and the second closing:
        // four marks here make two pairs.
        QTest::newRow("a column and a cell")
            << "wiersz 5, kolumna \"Krzyżowy\": \"#DIV/0!\" nie jest liczbą"
            << "wiersz 5, kolumna „Krzyżowy”: „#DIV/0!” nie jest liczbą";
        QTest::newRow("at the start, in brackets") << "\"x\" nie jest wiekiem (\"11\", \"12\")"
                                                   << "„x” nie jest wiekiem („11”, „12”)";
        // Only the two straight marks count towards a pair; the Polish ones already there pass
        // through unchanged.
        QTest::newRow("Polish marks kept") << "arkusz „Klasa” i \"Notatki\""
                                           << "arkusz „Klasa” i „Notatki”";
        // A cell holding a quotation mark: no pairs to be sure of.
        QTest::newRow("odd count left as it is") << "kolumna \"Wiek\": \"12\"\" nie jest liczbą"
                                                 << "kolumna \"Wiek\": \"12\"\" nie jest liczbą";
    }
    void polishQuotes()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withPolishQuotes(message), shown);
    }
};

// Runs the tests without creating an application object, so nothing tested here may need one, such
// as a widget or the clipboard.
QTEST_APPLESS_MAIN(TestSheetText)
#include "tst_sheettext.moc"
