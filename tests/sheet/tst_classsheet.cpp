/*
 * Checks how a class's results sheet, read from workbook or CSV bytes, is scored, refused,
 * summarised and written out again as a points sheet. The slots load a fixture or a short inline
 * CSV into a ClassSheet, then compare what its accessors return with literal expectations in
 * Polish. Slots with a matching _data function run once per table row, so a case is added there
 * and not in the test body. Two kinds of row number meet here: the index among the shown rows,
 * from 0, and the row of the file, from 1, which rowNumber() gives.
 */
#include "ClassSheet.h"
#include "ZipFixture.h"
#include "core/Error.h"

#include <QTest>

using Cells = QList<QList<WorkbookCell>>;

namespace {

// Builds an expected cell for the comparisons with pointsSheet(). The kind is stated beside the
// value, so an expectation says whether a cell is words or a number.
WorkbookCell text(const QString& value)
{
    return { WorkbookCell::Kind::Text, value };
}

// Takes the digits as text, not as a double, so that "0.336" is compared exactly as stored, with
// no rounding in between.
WorkbookCell number(const QString& value)
{
    return { WorkbookCell::Kind::Number, value };
}

// The shown rows of a sheet, every cell's text with a decimal point.
QList<QStringList> shown(const ClassSheet& sheet)
{
    // Includes the columns that scoring adds, because columnCount() counts them: the points after
    // a result, and the total last.
    QList<QStringList> rows;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < sheet.columnCount(); ++column)
            cells << sheet.cellText(row, column, u'.');
        rows << cells;
    }
    return rows;
}

// Gives the first entry of exactly this name, or an empty array when there is none. A caller
// cannot tell a missing entry from an empty one, so notesFirst() checks the content it got before
// using it.
QByteArray unzipEntryData(const QByteArray& archive, const QString& name)
{
    for (const ZipEntry& entry : unzipEntries(archive)) {
        if (entry.name == name)
            return entry.data;
    }
    return {};
}

// LibreOffice's workbook with its notes as the first tab, before the class's sheet.
QByteArray notesFirst()
{
    // Only the order of the two <sheet> elements changes. Both keep their sheetId and r:id, so a
    // tab still leads to its own cells and no other part of the archive needs an edit.
    const QByteArray workbook = workbookFixture("libreoffice.xlsx");
    const QString part = QStringLiteral("xl/workbook.xml");
    QByteArray xml = unzipEntryData(workbook, part);
    // Must match the fixture's XML byte for byte, attribute order included. When the fixture is
    // saved anew, these two literals have to follow it.
    const QByteArray klasa = R"(<sheet name="Klasa 5b" sheetId="1" state="visible" r:id="rId2"/>)";
    const QByteArray notes = R"(<sheet name="Notatki" sheetId="2" state="visible" r:id="rId3"/>)";
    // Without a match, replace() would change nothing and the workbook would keep the class's
    // sheet first.
    Q_ASSERT(xml.contains(klasa + notes));
    xml.replace(klasa + notes, notes + klasa);
    return withEntry(workbook, part, xml);
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name:
// refusals() has none and runs once, rowsAndTotals() runs once per row of rowsAndTotals_data().
class TestClassSheet : public QObject
{
    Q_OBJECT
private slots:
    // Expected cells are written as shown() returns them, followed by the file's row numbers.
    // Pupils start at row 3 in these workbooks, so index 0 goes with number 3.
    void rowsAndTotals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("rowNumbers");
        // One expectation serves both LibreOffice files, so .ods and .xlsx have to read alike. The
        // last cell is the total of the points columns: for Nowak 0 + 3 + 2 + 6 = 11, for Lis 3 +
        // 0 + 6 = 9, where the empty second test adds nothing.
        const QList<QStringList> libreOffice {
            { "Nowak Anna", "12", "0.336", "0", "0.512", "3", "96", "2", "45", "6", "2024-09-02",
                "PRAWDA", "spóźniona\npowtórzyćKrzyżowy", "11" },
            { "Lis Piotr", "14", "0.25", "3", "", "", "101", "0", "47", "6", "2024-09-03", "FAŁSZ",
                "", "9" },
            { "Kowalska  Ewa", "13, 14 i 15 lat", "0.287", "1", "0.45", "3", "88", "1", "52", "6",
                "", "", "", "11" },
        };
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << libreOffice << QList { 3, 4, 5 };
        QTest::newRow("LibreOffice .xlsx")
            << "libreoffice.xlsx" << libreOffice << QList { 3, 4, 5 };
        // The blank row 6 is not shown; a pupil without any points has no total.
        QTest::newRow("Excel .xlsx")
            << "excel.xlsx"
            << QList<QStringList> {
                   { "Nowak Anna", "12", "0.336", "0", "0.512", "3", "96", "2", "45", "6", "7.5",
                       "0", "2024-09-02", "spóźniona\r\npowtórzyć Krzyżowy", "11" },
                   { "Lis Piotr", "14", "0.25", "3", "", "", "101", "0", "47", "6", "6", "0",
                       "2024-09-03T12:00:00", "FAŁSZ", "9" },
                   { "Kowalska Ewa", "13, 14 i 15 lat", "0.287", "1", "0.3", "5",
                       "88", "1", "#DIV/0!", "", "", "", "", "zwolniona z Krzyżowy", "7" },
                   { "Wiśniewski Jan", "", "0.3", "", "", "", "0.00001", "", "", "", "", "", "",
                       "", "" },
               }
            << QList { 3, 4, 5, 7 };
    }
    void rowsAndTotals()
    {
        QFETCH(QString, file);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, rowNumbers);
        const ClassSheet sheet = ClassSheet::load(workbookFixture(file));
        // Stands before the loop on purpose: QCOMPARE leaves the function on a mismatch, so
        // rowNumbers is indexed only when the sheet has the expected number of rows.
        QCOMPARE(shown(sheet), rows);
        for (int row = 0; row < sheet.rowCount(); ++row)
            QCOMPARE(sheet.rowNumber(row), rowNumbers[row]);
        QCOMPARE(sheet.headerText(sheet.totalColumn()), QStringLiteral("Razem"));
        // A points column comes right after its result and takes the result's header with "pkt"
        // added: the result is column 2, its points column 3. Later indices in this test class
        // count these added columns too.
        QCOMPARE(sheet.headerText(3), QStringLiteral("Reakcja prosta pkt"));
        QVERIFY(sheet.isPointsColumn(3));
        QVERIFY(!sheet.isPointsColumn(2));
    }

    void numbersWithTheDecimalSeparatorGiven()
    {
        // The separator is chosen when a cell is shown, not when the file is loaded: one sheet
        // gives "0,336" and "0.336" for the same cell.
        const ClassSheet sheet = ClassSheet::load(workbookFixture("libreoffice.ods"));
        QCOMPARE(sheet.cellText(0, 2, u','), QStringLiteral("0,336"));
        QCOMPARE(sheet.cellText(0, 2, u'.'), QStringLiteral("0.336"));
        // Texts are not numbers, whatever they hold.
        QCOMPARE(sheet.cellText(2, 1, u'.'), QStringLiteral("13, 14 i 15 lat"));
        // A CSV sheet is shown as it is written.
        const ClassSheet csv = ClassSheet::load("Imię;Wiek;Krzyżowy\r\nNowak;12;96,5\r\n");
        // The comma stays although a point was asked for. The value is still read as a number, as
        // the 5 points in the next column show.
        QCOMPARE(csv.cellText(0, 2, u'.'), QStringLiteral("96,5"));
        QCOMPARE(csv.cellText(0, 3, u'.'), QStringLiteral("5"));
    }

    // Indices are those of the shown sheet, messages speak of the file's rows: index 2 is "wiersz
    // 5", and index 3 is "wiersz 7" because the blank row 6 is not shown. Column 8 is "Krzyżowy"
    // once the three points columns before it are counted.
    void refusals()
    {
        const ClassSheet sheet = ClassSheet::load(workbookFixture("excel.xlsx"));
        const QString divided
            = QStringLiteral("wiersz 5, kolumna „Krzyżowy”: „#DIV/0!” nie jest liczbą");
        const QString noAge = QStringLiteral(
            "wiersz 7, kolumna „Wiek”: brak wieku; wyniki tego wiersza nie są liczone");
        // The messages come in the order of the rows, and refusalPlaces() below gives its places
        // in that same order.
        QCOMPARE(sheet.refusalMessages(), QStringList({ divided, noAge }));
        QCOMPARE(sheet.refusalAt(2, 8), divided);
        QCOMPARE(sheet.refusalAt(3, 1), noAge);
        QCOMPARE(sheet.refusalPlaces(), (QList<std::pair<int, int>> { { 2, 8 }, { 3, 1 } }));
        // Neighbours of the refused cells must stay clear: the points before and after the #DIV/0!
        // cell, the same column in another row, and the result beside the missing age.
        for (const auto& [row, column] :
            QList<std::pair<int, int>> { { 2, 7 }, { 2, 9 }, { 0, 8 }, { 3, 2 } })
            QVERIFY2(sheet.refusalAt(row, column).isEmpty(), qPrintable(QString::number(column)));

        // A row out of line is refused whole: every cell of it carries the message.
        const ClassSheet csv = ClassSheet::load("Wiek;Krzyżowy\r\n12;96;x\r\n");
        QCOMPARE(csv.refusalAt(0, 0), csv.refusalMessages().value(0));
        QCOMPARE(csv.refusalAt(0, 2), csv.refusalMessages().value(0));
        // A row refused whole counts as one place, at its first column, and not as one place per
        // cell.
        QCOMPARE(csv.refusalPlaces(), (QList<std::pair<int, int>> { { 0, 0 } }));
    }

    // Takes the Excel fixture because it holds the awkward rows: a formula error, empty results
    // and a pupil without an age.
    void summary()
    {
        const ClassSheet sheet = ClassSheet::load(workbookFixture("excel.xlsx"));
        const QList<TestSummary> summaries = sheet.summary();
        QCOMPARE(summaries.size(), 5);
        // counts[n] is the number of pupils with n points, from 0 to 6. The points here are 0, 3
        // and 1, which puts a one at indices 0, 1 and 3. The fourth pupil has a result, 0.3, but
        // no age, and so is not counted.
        const std::array<int, 7> reaction { 1, 1, 0, 1, 0, 0, 0 };
        QCOMPARE(summaries[0].name, QStringLiteral("Reakcja prosta"));
        QCOMPARE(summaries[0].counts, reaction);
        QCOMPARE(summaries[0].scored, 3);
        // (0 + 3 + 1) / 3: the divisor is the number of scored pupils, not the number of rows,
        // which would give 1.
        QCOMPARE(summaries[0].mean.value(), 4.0 / 3);
        // "Krzyżowy": one refused, one without age: one pupil scored.
        QCOMPARE(summaries[3].test, 3);
        // The results 45 and 47 give 6 points each, so two pupils are scored, both fall in
        // counts[6], and the mean is (6 + 6) / 2 = 6.
        QCOMPARE(summaries[3].scored, 2);
        QCOMPARE(summaries[3].counts[6], 2);
        QCOMPARE(summaries[3].mean.value(), 6.0);
        QCOMPARE(summaries[4].name, QStringLiteral("Podzielność uwagi"));

        // The one pupil has an age but no result. With nobody scored there is no mean at all,
        // which keeps it apart from a mean of 0 points.
        const ClassSheet empty = ClassSheet::load("Wiek;Krzyżowy\r\n12;\r\n");
        QCOMPARE(empty.summary().value(0).scored, 0);
        QVERIFY(!empty.summary().value(0).mean);
    }

    // A total that leaves out a test of the sheet says which and why; the others say nothing.
    void incompleteTotals_data()
    {
        // One note per shown row; an empty string stands for a complete total, and the test
        // derives the expected flag and count from that.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("notes");
        // Used for both fixtures, as the second pupil lacks the same result in each.
        const QString lis
            = QStringLiteral("niepełna: bez punktów za: Reakcja złożona (brak wyniku)");
        QTest::newRow("every test scored, or an empty result")
            << workbookFixture("libreoffice.ods") << QStringList { "", lis, "" };
        // Two reasons are told apart: "wynik niepoliczony" for a cell that holds something not
        // scored, "brak wyniku" for an empty one. The pupil without an age has both, with 0.3 and
        // 0.00001 written but not scored and the other tests empty.
        QTest::newRow("a refused result, a row without age")
            << workbookFixture("excel.xlsx")
            << QStringList { "", lis,
                   "niepełna: bez punktów za: Krzyżowy (wynik niepoliczony), Podzielność uwagi "
                   "(brak wyniku)",
                   "niepełna: bez punktów za: Reakcja prosta (wynik niepoliczony), Reakcja "
                   "złożona (brak wyniku), Piórkowski (wynik niepoliczony), Krzyżowy (brak "
                   "wyniku), Podzielność uwagi (brak wyniku)" };
        // The 96 is there, but its row has a cell too many, so it counts as not scored. The row
        // after it, 13;90, is in line and keeps a complete total.
        QTest::newRow("a row out of line")
            << QByteArray("Wiek;Krzyżowy\r\n12;96;x\r\n13;90\r\n")
            << QStringList { "niepełna: bez punktów za: Krzyżowy (wynik niepoliczony)", "" };
    }
    void incompleteTotals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, notes);
        const ClassSheet sheet = ClassSheet::load(bytes);
        QStringList seen;
        int incomplete = 0;
        for (int row = 0; row < sheet.rowCount(); ++row) {
            seen << sheet.incompleteNote(row);
            // value() yields an empty string past the end of notes, so a sheet with more rows than
            // expected does not index out of range; the comparison of the whole lists after the
            // loop reports it.
            QCOMPARE(sheet.isTotalIncomplete(row), !notes.value(row).isEmpty());
            incomplete += notes.value(row).isEmpty() ? 0 : 1;
        }
        QCOMPARE(seen, notes);
        // The sheet's own count has to agree with the rows flagged one by one: 1 for the .ods
        // fixture and 3 for the Excel one.
        QCOMPARE(sheet.incompleteTotals(), incomplete);
    }

    // The sheet saving adds: the row number, every column before the results, the age, each
    // result and its points, the total and its note; numbers as numbers with a decimal point,
    // exactly as stored. Its rows are where the scored sheet has them.
    void pointsSheet()
    {
        const Cells cells = ClassSheet::load(workbookFixture("libreoffice.ods")).pointsSheet();
        // Rows up to the last pupil: the title's row, the header, and three pupils in rows 3 to 5.
        QCOMPARE(cells.size(), 5);
        // Row 1 holds the sheet's title there.
        QCOMPARE(cells[0], QList { WorkbookCell {} });
        QCOMPARE(cells[1],
            QList({ text("Wiersz"), text("Nazwisko i imię"), text("Wiek"), text("Reakcja prosta"),
                text("Reakcja prosta pkt"), text("Reakcja złożona"), text("Reakcja złożona pkt"),
                text("Piórkowski"), text("Piórkowski pkt"), text("Krzyżowy"), text("Krzyżowy pkt"),
                text("Razem"), text("Uwagi do sumy") }));
        // "Wiersz" takes column 0, so a column here is not the column of the same index in the
        // scored sheet. The last cell is empty because the total is complete.
        QCOMPARE(cells[2],
            QList({ number("3"), text("Nowak Anna"), number("12"), number("0.336"), number("0"),
                number("0.512"), number("3"), number("96"), number("2"), number("45"), number("6"),
                number("11"), WorkbookCell {} }));
        // A missing result leaves both its own cell and its points empty. A 0 there would read as
        // a scored zero.
        QCOMPARE(cells[3][5], WorkbookCell {});
        QCOMPARE(cells[3][6], WorkbookCell {});
        QCOMPARE(cells[3].last(), text("niepełna: bez punktów za: Reakcja złożona (brak wyniku)"));
        QCOMPARE(cells[4][0], number("5"));
        // An age group is words and stays a text cell, while the plain age 12 above is a number
        // cell.
        QCOMPARE(cells[4][2], text("13, 14 i 15 lat"));
        // Told apart in the saved sheet: each "pkt" column and "Razem".
        const SheetFormat format
            = ClassSheet::load(workbookFixture("libreoffice.ods")).pointsSheetFormat();
        // The points stand at every second column from 4 to 10, and the total follows at 11.
        QCOMPARE(format.pointsColumns, QList<int>({ 4, 6, 8, 10, 11 }));
    }

    // Every pupil's row of the points sheet is the row of the scored sheet of that number, a
    // blank row and a "sep=" line (no row of the sheet) included.
    void pointsSheetRowsLineUp_data()
    {
        // The tables hold only bytes: the test takes the expected positions from rowNumber() of
        // the sheet itself.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a workbook's blank row") << workbookFixture("excel.xlsx");
        QTest::newRow("CSV with a blank line and a separator line")
            << QByteArray("sep=;\r\nImię;Wiek;Krzyżowy\r\nNowak;12;96\r\n;;\r\n\r\nLis;14;90\r\n");
        QTest::newRow("CSV with title rows")
            << QByteArray("Klasa 5b\r\n\r\nImię;Wiek;Krzyżowy\r\nNowak;12;96\r\nLis;14;90\r\n");
    }
    void pointsSheetRowsLineUp()
    {
        QFETCH(QByteArray, bytes);
        const ClassSheet sheet = ClassSheet::load(bytes);
        const Cells cells = sheet.pointsSheet();
        // The points sheet ends with the last pupil, so its length is that pupil's row number: 7
        // for the Excel fixture, though only four rows are shown.
        QCOMPARE(cells.size(), sheet.rowNumber(sheet.rowCount() - 1));
        QList<int> pupils;
        for (int row = 0; row < sheet.rowCount(); ++row) {
            // rowNumber() counts from 1 and the list from 0: the pupil of row 7 is at cells[6].
            const QList<WorkbookCell>& cellsOfRow = cells[sheet.rowNumber(row) - 1];
            QCOMPARE(cellsOfRow.first(), number(QString::number(sheet.rowNumber(row))));
            // The first column of the scored sheet lands at index 1, after the row number.
            // Comparing it proves that the right pupil, and not only the right number, is in the
            // row.
            QCOMPARE(cellsOfRow.value(1).value, sheet.cellText(row, 0, u'.'));
            pupils << sheet.rowNumber(row) - 1;
        }
        // Second pass over what the pupils did not claim. Apart from the header, known by its
        // first cell, such a row has to be blank, so title rows and blank rows hold their place
        // without bringing content along.
        for (int index = 0; index < cells.size(); ++index) {
            if (pupils.contains(index) || cells[index].first() == text("Wiersz"))
                continue;
            QCOMPARE(cells[index], QList { WorkbookCell {} });
        }
    }

    // Every column before the first result is kept, so that pupils of one first name, or a
    // sheet without a column named for the pupils, stay told apart; the age comes along
    // wherever it stands.
    void pointsSheetColumns_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("first");
        // The tail shared by the three headers, as their sheets have a single test; the tables
        // differ only in what stands before it.
        const QStringList points { "Krzyżowy", "Krzyżowy pkt", "Razem", "Uwagi do sumy" };
        QTest::newRow("first name and surname")
            << QByteArray("Imię;Nazwisko;Płeć;Wiek;Krzyżowy\r\nAnna;Nowak;K;12;96\r\n"
                          "Anna;Lis;K;12;90\r\n")
            << QStringList { "Wiersz", "Imię", "Nazwisko", "Płeć", "Wiek" } + points
            << QStringList { "2", "Anna", "Nowak", "K", "12", "96", "5", "5", "" };
        QTest::newRow("no column named for the pupils")
            << QByteArray("Klasa;Wiek;Uczeń;Krzyżowy\r\n5b;12;Nowak;96\r\n")
            << QStringList { "Wiersz", "Klasa", "Wiek", "Uczeń" } + points
            << QStringList { "2", "5b", "12", "Nowak", "96", "5", "5", "" };
        // The age moves ahead of the result: the file has name, result, age, while the points
        // sheet has name, age, result, points.
        QTest::newRow("age after the results")
            << QByteArray("Imię;Krzyżowy;Wiek\r\nNowak;96;12\r\n")
            << QStringList { "Wiersz", "Imię", "Wiek" } + points
            << QStringList { "2", "Nowak", "12", "96", "5", "5", "" };
    }
    void pointsSheetColumns()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, header);
        QFETCH(QStringList, first);
        const Cells cells = ClassSheet::load(bytes).pointsSheet();
        // Keeps only the values and drops the kinds, so a table row can be a plain list of
        // strings. Kinds are compared in pointsSheet().
        auto values = [](const QList<WorkbookCell>& row) {
            QStringList texts;
            for (const WorkbookCell& cell : row)
                texts << cell.value;
            return texts;
        };
        // These CSV files have no title row, so the header is at index 0 and the first pupil, row
        // number 2, at index 1.
        QCOMPARE(values(cells[0]), header);
        QCOMPARE(values(cells[1]), first);
    }

    // A workbook opens on its first sheet that can be scored, and says which it passed over.
    void loadFirstScorable_data()
    {
        // sheetIndex counts from 0 over the workbook's sheets, hidden ones included; passedOver
        // lists only sheets that were tried and refused.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sheetIndex");
        QTest::addColumn<QStringList>("passedOver");
        QTest::newRow("the first sheet")
            << workbookFixture("libreoffice.xlsx") << 0 << QStringList {};
        QTest::newRow("notes before the class")
            << notesFirst() << 1
            << QStringList { "Arkusz „Notatki”: w pierwszym wierszu (nagłówku) nie ma kolumny "
                             "„Wiek” z wiekiem w latach lub grupą wiekową." };
        // A hidden sheet before the visible ones is passed by without being tried: it is
        // scored only when chosen.
        QTest::newRow("the active sheet, a hidden one before it")
            << workbookFixture("openpyxl-aktywny.xlsx") << 2 << QStringList {};
        // Of the two sheets before the chosen one, only the visible one is reported.
        QTest::newRow("the first visible sheet cannot be scored, a hidden one before it")
            << workbookFixture("ukryty.ods") << 2
            << QStringList { "Arkusz „Instrukcja”: w pierwszym wierszu (nagłówku) nie ma "
                             "kolumny „Wiek” z wiekiem w latach lub grupą wiekową." };
    }
    void loadFirstScorable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sheetIndex);
        QFETCH(QStringList, passedOver);
        const OpenedSheet opened = ClassSheet::loadFirstScorable(bytes);
        QCOMPARE(opened.sheet.source().sheetIndex, sheetIndex);
        // The name is checked beside the index, so a correct number with names in another order
        // would still fail.
        QCOMPARE(opened.sheet.source().sheetNames.value(sheetIndex), QStringLiteral("Klasa 5b"));
        QCOMPARE(opened.passedOver, passedOver);
    }

    // No sheet that can be scored: one error that names every sheet and why; a file that is no
    // workbook says only its own reason.
    void loadFirstScorableFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The class's cells are replaced by those of the notes while the tab keeps its name. Both
        // sheets then fail for the same reason, and the message has to list them in tab order.
        QTest::newRow("no sheet of the workbook")
            << withEntry(workbookFixture("libreoffice.xlsx"), "xl/worksheets/sheet1.xml",
                   unzipEntryData(workbookFixture("libreoffice.xlsx"), "xl/worksheets/sheet2.xml"))
            << "żadnego arkusza tego skoroszytu nie można policzyć. Arkusz „Klasa 5b”: w "
               "pierwszym wierszu (nagłówku) nie ma kolumny „Wiek” z wiekiem w latach lub "
               "grupą wiekową. Arkusz „Notatki”: w pierwszym wierszu (nagłówku) nie ma kolumny "
               "„Wiek” z wiekiem w latach lub grupą wiekową.";
        // The reason comes bare here, with no sheet name and no full stop at the end.
        QTest::newRow("a CSV file")
            << QByteArray("zakupy;chleb\r\n")
            << "w pierwszym wierszu (nagłówku) nie ma kolumny \"Wiek\" z wiekiem w latach lub "
               "grupą wiekową";
    }
    void loadFirstScorableFails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // A plain try block, as the text of the error is compared and not just its type. QFAIL
        // covers a call that returns normally.
        try {
            ClassSheet::loadFirstScorable(bytes);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), message);
        }
    }

    void unreadable()
    {
        QVERIFY_THROWS_EXCEPTION(Error, ClassSheet::load(workbookFixture("haslo.ods")));
        // The same file loads when no index is given. With an index, load() refuses the sheet
        // asked for and does not turn to another.
        QVERIFY_THROWS_EXCEPTION(Error, ClassSheet::load(workbookFixture("libreoffice.ods"), 1));
    }
};

// Runs without an application object. The .moc include below is needed because a class with
// Q_OBJECT is defined in this .cpp file.
QTEST_APPLESS_MAIN(TestClassSheet)
#include "tst_classsheet.moc"
