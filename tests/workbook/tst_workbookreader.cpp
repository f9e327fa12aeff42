/*
 * Feeds whole archives to readWorkbook and compares what comes back: sheet names, cell texts and
 * kinds, merged areas, the sheet chosen, or the exact text of the error. The archives are fixtures
 * saved by spreadsheet programs, or such a fixture with one part replaced, one text edited or a
 * few bytes changed in memory. The helpers at the top build those variants, so a table row states
 * little more than the XML or the byte range it is about. Tests of good input go through kindsOf
 * to compare a row's kinds as a string; tests of bad input go through messageOf. Sheet numbers are
 * counted from 0 throughout, though the messages count from 1.
 */
#include "CellAddress.h"
#include "WorkbookReader.h"
#include "ZipFixture.h"
#include "core/Error.h"

#include <QTest>
#include <QtEndian>

using Texts = QList<QStringList>;
using Ranges = QList<CellRange>;

namespace {

// The advice every message about a damaged workbook ends with.
const QString SaveAgain = QStringLiteral(" otwórz go w arkuszu kalkulacyjnym i zapisz ponownie");

// A row's kinds as letters: ' ' empty, T text, N number, B boolean, D date, E error.
QString kindsOf(const QList<WorkbookCell>& row)
{
    // One letter is added per cell in column order, so the string is as long as the row is wide: a
    // text, an empty cell and a number give "T N".
    QString kinds;
    for (const WorkbookCell& cell : row) {
        // There is no default branch: a kind without a case of its own would add no letter, and
        // the string would come out shorter than the row.
        switch (cell.kind) {
        case WorkbookCell::Kind::Empty:
            kinds += u' ';
            break;
        case WorkbookCell::Kind::Text:
            kinds += u'T';
            break;
        case WorkbookCell::Kind::Number:
            kinds += u'N';
            break;
        case WorkbookCell::Kind::Boolean:
            kinds += u'B';
            break;
        case WorkbookCell::Kind::Date:
            kinds += u'D';
            break;
        case WorkbookCell::Kind::Error:
            kinds += u'E';
            break;
        }
    }
    return kinds;
}

// Turns the outcome of a read into a string that can be compared. Only Error is caught, so an
// exception of another type still surfaces as a failure of its own.
QString messageOf(const QByteArray& bytes, int sheet = 0)
{
    try {
        readWorkbook(bytes, sheet);
    } catch (const Error& error) {
        return error.message();
    }
    // A read that succeeds gives this text instead of an empty one, so a refusal that did not
    // happen shows up plainly in the failed comparison.
    return QStringLiteral("(no error)");
}

// A content.xml of one sheet "Arkusz1" with the given rows (table:table-row elements).
QByteArray odsContent(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
           "<office:body><office:spreadsheet><table:table table:name=\"Arkusz1\">"
        + rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

QByteArray odsWith(const QByteArray& rows)
{
    // Only content.xml is replaced. The mimetype and the remaining entries stay those of the
    // fixture, so the archive still passes as a spreadsheet and the rows alone decide the result.
    return withEntry(workbookFixture(QStringLiteral("libreoffice.ods")),
        QStringLiteral("content.xml"), odsContent(rows));
}

// The Excel fixture with its first sheet's rows (and what follows sheetData) replaced.
QByteArray xlsxWith(const QByteArray& sheetData, const QByteArray& after = {})
{
    // The fixture's styles and shared strings stay in force, so cells given here may use styles 0
    // to 4 and shared texts 0 to 15. The tests of bad references take 5 and 16, the first numbers
    // past the end.
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<sheetData>"
        + sheetData + "</sheetData>" + after + "</worksheet>";
    return withEntry(workbookFixture(QStringLiteral("excel.xlsx")),
        QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
}

QByteArray entryOf(const QByteArray& archive, const QString& name)
{
    // Names are compared exactly and the first match wins. A name that is not there gives an empty
    // array, which the caller can't tell from an entry that is empty.
    for (const ZipEntry& entry : unzipEntries(archive)) {
        if (entry.name == name)
            return entry.data;
    }
    return {};
}

// The archive with one entry's text changed; the text must be there.
QByteArray edited(
    const QByteArray& archive, const QString& name, const QByteArray& from, const QByteArray& to)
{
    QByteArray data = entryOf(archive, name);
    // An edit that matches nothing would leave the archive as it was, and the test would then
    // check the unedited fixture. qFatal ends the whole run instead.
    if (!data.contains(from))
        qFatal("%s does not hold %s", qPrintable(name), from.constData());
    // Every occurrence of the text is replaced, so it has to be specific enough to hit just the
    // intended place.
    return withEntry(archive, name, data.replace(from, to));
}

QByteArray odsSettings(const QByteArray& activeTable)
{
    // Settings that name the table to open on. The name goes in unescaped, so it must not hold
    // markup characters such as & or <.
    return "<office:document-settings "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
           "<config:config-item-set config:name=\"ooo:view-settings\">"
           "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
           "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">"
        + activeTable
        + "</config:config-item></config:config-item-map-entry></config:config-item-map-indexed>"
          "</config:config-item-set></office:settings></office:document-settings>";
}

QByteArray flipped(QByteArray bytes, qsizetype from, qsizetype count)
{
    // XOR with a value other than zero changes each byte it touches, so a field can't keep its old
    // value by chance. The range is cut at the end of the array, and the caller's bytes stay as
    // they were because the parameter is a copy.
    for (qsizetype i = from; i < from + count && i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    return bytes;
}

// Sets the "encrypted" flag of an entry in its local header and its central record.
QByteArray markedEncrypted(QByteArray archive, const QString& name)
{
    // Bit 0 of the flags marks encryption. The flags lie 6 bytes into the local header and 8 bytes
    // into the central record. The data itself is left as it is, and no byte is added or removed,
    // so offsets into the archive keep their meaning.
    archive[localHeaderOf(archive, name) + 6] = char(archive[localHeaderOf(archive, name) + 6] | 1);
    archive[centralRecordOf(archive, name) + 8]
        = char(archive[centralRecordOf(archive, name) + 8] | 1);
    return archive;
}

// The same expectation serves the .ods and the .xlsx saved by LibreOffice, so both formats have to
// give identical texts. Numbers are written with a dot, dates in ISO form and booleans as PRAWDA
// or FAŁSZ, whatever the cell displays.
const Texts ClassTexts {
    { "Klasa 5b – wyniki KAMT", "", "", "", "", "", "", "", "" },
    { "Nazwisko i imię", "Wiek", "Reakcja prosta", "Reakcja złożona", "Piórkowski", "Krzyżowy",
        "Data badania", "Zgoda", "Uwagi" },
    { "Nowak Anna", "12", "0.336", "0.512", "96", "45", "2024-09-02", "PRAWDA",
        "spóźniona\npowtórzyćKrzyżowy" },
    { "Lis Piotr", "14", "0.25", "", "101", "47", "2024-09-03", "FAŁSZ", "" },
    { "Kowalska  Ewa", "13, 14 i 15 lat", "0.287", "0.45", "88", "52", "", "", "" },
};
// One string per row of ClassTexts. The fourth, "TNN NNDB ", reads as name, two numbers, an empty
// cell, two numbers, a date, a boolean and an empty cell.
const QStringList ClassKinds { "T        ", "TTTTTTTTT", "TNNNNNDBT", "TNN NNDB ", "TTNNNN   " };

} // namespace

// The tests share nothing but constants: each loads or builds its own archives, so they can run
// alone or in a different order.
class TestWorkbookReader : public QObject
{
    Q_OBJECT
private slots:
    void readsFixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QStringList>("sheetNames");
        // QFETCH has to name the same type as the column does, or QtTest aborts the run. The
        // aliases Texts and Ranges keep the two sides in step.
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<Ranges>("merged");

        const QStringList names { "Klasa 5b", "Notatki" };
        const Ranges title { { 0, 0, 1, 6 } };
        QTest::newRow("LibreOffice .ods, first sheet")
            << "libreoffice.ods" << 0 << names << ClassTexts << ClassKinds << title;
        QTest::newRow("LibreOffice .xlsx, first sheet")
            << "libreoffice.xlsx" << 0 << names << ClassTexts << ClassKinds << title;
        // Here a number appears as plain decimal digits, never with an exponent, and an error
        // value keeps its text while its kind is E rather than T.
        const Texts notes { { "Próg", "0.00001" }, { "Wierszdrugi", "#DIV/0!" } };
        QTest::newRow("LibreOffice .ods, second sheet: exponent, error value")
            << "libreoffice.ods" << 1 << names << notes << QStringList { "TN", "TE" } << Ranges {};
        QTest::newRow("LibreOffice .xlsx, second sheet: exponent, error value")
            << "libreoffice.xlsx" << 1 << names << notes << QStringList { "TN", "TE" } << Ranges {};
        // The blank sixth row stays in the table, so a row's index is still its place in the
        // sheet. A date with a fraction of a day carries its time, as in "2024-09-03T12:00:00",
        // while a whole day is written without one.
        QTest::newRow("Excel .xlsx, first sheet")
            << "excel.xlsx" << 0 << names
            << Texts {
                   { "Klasa 5b – wyniki KAMT", "", "", "", "", "", "", "", "" },
                   { "Nazwisko i imię", "Wiek", "Reakcja prosta", "Reakcja złożona", "Piórkowski",
                       "Krzyżowy", "Podzielność uwagi", "Data badania", "Uwagi" },
                   { "Nowak Anna", "12", "0.336", "0.512", "96", "45", "7.5", "2024-09-02",
                       "spóźniona\r\npowtórzyć Krzyżowy" },
                   { "Lis Piotr", "14", "0.25", "", "101", "47", "6", "2024-09-03T12:00:00",
                       "FAŁSZ" },
                   { "Kowalska Ewa", "13, 14 i 15 lat", "0.287", "0.3", "88",
                       "#DIV/0!", "", "", "zwolniona z Krzyżowy" },
                   { "", "", "", "", "", "", "", "", "" },
                   { "Wiśniewski Jan", "", "0.3", "", "0.00001", "", "", "", "" },
               }
            << QStringList { "T        ", "TTTTTTTTT", "TNNNNNNDT", "TNN NNNDB", "TTNNNE  T",
                   "         ", "T N N    " }
            << title;
        QTest::newRow("Excel .xlsx, second sheet")
            << "excel.xlsx" << 1 << names << Texts { { "Próg", "0.2" } } << QStringList { "TN" }
            << Ranges {};
    }
    void readsFixtures()
    {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(QStringList, sheetNames);
        QFETCH(Texts, texts);
        QFETCH(QStringList, kinds);
        QFETCH(Ranges, merged);

        const Workbook workbook = readWorkbook(workbookFixture(file), sheet);
        QCOMPARE(workbook.sheetNames, sheetNames);
        QCOMPARE(workbook.sheetIndex, sheet);
        QCOMPARE(workbook.table.texts(), texts);
        QStringList rowKinds;
        for (const QList<WorkbookCell>& row : workbook.table.rows) {
            // The table must be rectangular: short rows are padded with empty cells up to
            // columnCount, which code indexing by column can then rely on.
            QCOMPARE(row.size(), workbook.table.columnCount);
            rowKinds << kindsOf(row);
        }
        QCOMPARE(rowKinds, kinds);
        QCOMPARE(workbook.table.merged, merged);
    }

    // Forms of content.xml that LibreOffice and other programs write, each in a sheet of its own.
    void readsOdsForms_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("kinds");

        // The first row holds 2 empty cells, 2 sevens and 16378 more empty ones, and comes twice.
        // The empty tail of the row and the 1048574 blank rows are dropped, which leaves 2 rows of
        // 4 cells. Expanding the repeats literally would give billions of cells.
        QTest::newRow("repeated cells and rows, trailing empty repeats bounded")
            << QByteArray("<table:table-row table:number-rows-repeated=\"2\">"
                          "<table:table-cell table:number-columns-repeated=\"2\"/>"
                          "<table:table-cell table:number-columns-repeated=\"2\" "
                          "office:value-type=\"float\" office:value=\"7\"/>"
                          "<table:table-cell table:number-columns-repeated=\"16378\"/>"
                          "</table:table-row>"
                          "<table:table-row table:number-rows-repeated=\"1048574\">"
                          "<table:table-cell table:number-columns-repeated=\"16384\"/>"
                          "</table:table-row>")
            << Texts { { "", "", "7", "7" }, { "", "", "7", "7" } }
            << QStringList { "  NN", "  NN" };
        // A run of blanks and line breaks in the XML counts as one space and is dropped at the
        // start, so "  a \n  b" gives "a b". The spaces, tab and line break meant to be kept come
        // as elements of their own, and a second paragraph starts a new line.
        QTest::newRow("spaces, tab, line break, spans, paragraphs")
            << QByteArray("<table:table-row><table:table-cell office:value-type=\"string\">"
                          "<text:p>  a \n  b<text:s text:c=\"3\"/>c<text:tab/>d<text:line-break/>"
                          "<text:span>e</text:span></text:p><text:p>f</text:p>"
                          "</table:table-cell></table:table-row>")
            << Texts { { "a b   c\td\ne\nf" } } << QStringList { "T" };
        QTest::newRow("annotation is not the cell's text") << QByteArray(
            "<table:table-row><table:table-cell office:value-type=\"float\" "
            "office:value=\"3\"><office:annotation><text:p>uwaga</text:p>"
            "</office:annotation><text:p>3</text:p></table:table-cell>"
            "</table:table-row>") << Texts { { "3" } } << QStringList { "N" };
        // A duration becomes a clock time of kind D, so PT00H00M00.3360S gives 00:00:00.336. The
        // string-value attribute wins over the paragraph, which is why the fourth cell reads "x"
        // and not "y". A cell with no type but with a paragraph is text.
        QTest::newRow("percentage, currency, time, string-value, no type")
            << QByteArray(
                   "<table:table-row>"
                   "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"/>"
                   "<table:table-cell office:value-type=\"currency\" office:value=\"-1.5\"/>"
                   "<table:table-cell office:value-type=\"time\" "
                   "office:time-value=\"PT00H00M00.3360S\"/>"
                   "<table:table-cell office:value-type=\"string\" "
                   "office:string-value=\"x\"><text:p>y</text:p></table:table-cell>"
                   "<table:table-cell><text:p>bez typu</text:p></table:table-cell>"
                   "</table:table-row>")
            << Texts { { "0.25", "-1.5", "00:00:00.336", "x", "bez typu" } }
            << QStringList { "NNDTT" };
        // 3.36E-1 and 0.33600000000000002 parse to the same double as 0.336, and the shortest text
        // that leads back to that double is written. Large values are spelled out without an
        // exponent, and negative zero loses its sign.
        QTest::newRow("exponent and seventeen digits give the double's shortest text")
            << QByteArray("<table:table-row>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"3.36E-1\"/>"
                          "<table:table-cell office:value-type=\"float\" "
                          "office:value=\"0.33600000000000002\"/>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"1E+15\"/>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"-0\"/>"
                          "</table:table-row>")
            << Texts { { "0.336", "0.336", "1000000000000000", "0" } } << QStringList { "NNNN" };
        // A covered cell still takes up its column. In the second row the two covered cells push
        // the number 2 to the third column, under the 1; skipping them would move it to the first.
        QTest::newRow("merged down and across: covered cells hide what they hold")
            << QByteArray(
                   "<table:table-row><table:table-cell table:number-columns-spanned=\"2\" "
                   "table:number-rows-spanned=\"2\" office:value-type=\"string\">"
                   "<text:p>tytuł</text:p></table:table-cell><table:covered-table-cell "
                   "office:value-type=\"string\"><text:p>ukryty</text:p>"
                   "</table:covered-table-cell><table:table-cell office:value-type=\"float\" "
                   "office:value=\"1\"/></table:table-row>"
                   "<table:table-row><table:covered-table-cell "
                   "table:number-columns-repeated=\"2\"/><table:table-cell "
                   "office:value-type=\"float\" office:value=\"2\"/></table:table-row>")
            << Texts { { "tytuł", "", "1" }, { "", "", "2" } } << QStringList { "T N", "  N" };
        // Rows nested in header rows or groups count like direct ones, in document order. The
        // column declaration repeated 3 times adds no width: only cells with content do, so the
        // table is one column wide.
        QTest::newRow("rows inside header rows and row groups")
            << QByteArray("<table:table-column table:number-columns-repeated=\"3\"/>"
                          "<table:table-header-rows><table:table-row><table:table-cell "
                          "office:value-type=\"string\"><text:p>Wiek</text:p></table:table-cell>"
                          "</table:table-row></table:table-header-rows><table:table-row-group>"
                          "<table:table-row><table:table-cell office:value-type=\"float\" "
                          "office:value=\"12\"/></table:table-row></table:table-row-group>")
            << Texts { { "Wiek" }, { "12" } } << QStringList { "T", "N" };
        // An empty paragraph makes an empty cell, not an empty text. With no filled cell left the
        // table has no rows at all.
        QTest::newRow("empty text and empty sheet part")
            << QByteArray("<table:table-row><table:table-cell office:value-type=\"string\">"
                          "<text:p/></table:table-cell></table:table-row>")
            << Texts {} << QStringList {};
    }
    void readsOdsForms()
    {
        QFETCH(QByteArray, rows);
        QFETCH(Texts, texts);
        QFETCH(QStringList, kinds);
        const Workbook workbook = readWorkbook(odsWith(rows));
        QCOMPARE(workbook.sheetNames, QStringList { "Arkusz1" });
        QCOMPARE(workbook.table.texts(), texts);
        QStringList rowKinds;
        for (const QList<WorkbookCell>& row : workbook.table.rows)
            rowKinds << kindsOf(row);
        QCOMPARE(rowKinds, kinds);
    }

    void readsXlsxForms_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("kinds");

        // A cell without a reference goes one column right of the cell before it: after B3 comes
        // C3. The gap between row 1 and row 3 becomes a blank row, and all rows are widened to the
        // 3 columns the last one needs.
        QTest::newRow("cells and rows without references follow the previous")
            << QByteArray("<row><c><v>1</v></c><c><v>2</v></c></row><row r=\"3\"><c r=\"B3\">"
                          "<v>3</v></c><c><v>4</v></c></row>")
            << QByteArray() << Texts { { "1", "2", "" }, { "", "", "" }, { "", "3", "4" } }
            << QStringList { "NN ", "   ", " NN" };
        // AA is the 27th column, so both rows are 27 cells wide: "1", 25 empty cells and "z" in
        // the second. A2 comes after AA2 in the XML and still lands in the first column, since the
        // reference decides and not the order.
        QTest::newRow("cells out of order, far column")
            << QByteArray("<row r=\"2\"><c r=\"AA2\" t=\"inlineStr\"><is><t>z</t></is></c>"
                          "<c r=\"A2\"><v>1</v></c></row>")
            << QByteArray()
            << Texts { QStringList(27, QString()),
                   QStringList { "1" } + QStringList(25, QString()) + QStringList { "z" } }
            << QStringList { QString(27, u' '), u'N' + QString(25, u' ') + u'T' };
        // Escapes are decoded in one pass. _x0009_ becomes a tab, and _x005F_ becomes an
        // underscore which, together with the x0041_ after it, must not be decoded again into "A".
        QTest::newRow("phonetic runs are not text, escapes decoded")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>a_x0009_b</t></r>"
                          "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh><r><t>_x005F_x0041_</t></r>"
                          "</is></c></row>")
            << QByteArray() << Texts { { "a\tb_x0041_" } } << QStringList { "T" };
        // With a date style 45537 is 2024-09-02, and 45538.25 is the next day plus a quarter of 24
        // hours, so 06:00. A value of 0.5 has no whole day and gives a time alone. A negative
        // value is no date and stays a number, and a cell of type "d" already holds its text.
        QTest::newRow("dates by style: built-in, custom, quoted letters are no date")
            << QByteArray(
                   "<row r=\"1\"><c r=\"A1\" s=\"2\"><v>45537</v></c>"
                   "<c r=\"B1\" s=\"3\"><v>45538.25</v></c><c r=\"C1\" s=\"4\"><v>45537</v></c>"
                   "<c r=\"D1\" s=\"2\"><v>0.5</v></c><c r=\"E1\" s=\"2\"><v>-1</v></c>"
                   "<c r=\"F1\" t=\"d\"><v>2024-09-02T10:00:00</v></c></row>")
            << QByteArray()
            << Texts { { "2024-09-02", "2024-09-03T06:00:00", "45537", "12:00:00", "-1",
                   "2024-09-02T10:00:00" } }
            << QStringList { "DDNDND" };
        // The formula in A1 has no stored result and is shown as an error holding its own text. In
        // B1 the type "str" says that the result is a text, so the empty value is a real answer
        // and the cell is empty.
        QTest::newRow("formula without a cached value, formula of empty text, boolean")
            << QByteArray("<row r=\"1\"><c r=\"A1\"><f>SUM(B1:C1)</f></c>"
                          "<c r=\"B1\" t=\"str\"><f>\"\"</f><v></v></c><c r=\"C1\" t=\"b\">"
                          "<v>1</v></c></row>")
            << QByteArray() << Texts { { "=SUM(B1:C1)", "", "PRAWDA" } } << QStringList { "E B" };
        // B1 lies under the merged A1:B1, so its 9 is not read. The area C2:C3 reaches into a
        // third row, but nothing there would be filled, so the table still ends at row 2.
        QTest::newRow("merged area: covered cells emptied, table ends where the sheet shows")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>t</t></is></c>"
                          "<c r=\"B1\"><v>9</v></c></row><row r=\"2\"><c r=\"A2\"><v>1</v></c>"
                          "<c r=\"C2\"><v>8</v></c></row>")
            << QByteArray("<mergeCells count=\"2\"><mergeCell ref=\"A1:B1\"/>"
                          "<mergeCell ref=\"C2:C3\"/></mergeCells>")
            << Texts { { "t", "", "" }, { "1", "", "8" } } << QStringList { "T  ", "N N" };
    }
    void readsXlsxForms()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(QByteArray, after);
        QFETCH(Texts, texts);
        QFETCH(QStringList, kinds);
        const Workbook workbook = readWorkbook(xlsxWith(sheetData, after));
        QCOMPARE(workbook.table.texts(), texts);
        QStringList rowKinds;
        for (const QList<WorkbookCell>& row : workbook.table.rows)
            rowKinds << kindsOf(row);
        QCOMPARE(rowKinds, kinds);
    }

    void workbookWithDate1904()
    {
        // Counting from 1904, day 0 is 1904-01-01, so the value 1 gives 1904-01-02. The value 0
        // has no whole day and is shown as a time, as 0.5 is in the default system.
        QByteArray archive = xlsxWith("<row r=\"1\"><c r=\"A1\" s=\"2\"><v>0</v></c>"
                                      "<c r=\"B1\" s=\"2\"><v>1</v></c></row>");
        QByteArray workbook;
        for (const ZipEntry& entry : unzipEntries(archive)) {
            if (entry.name == u"xl/workbook.xml")
                workbook = entry.data;
        }
        // The attribute is put in by matching the element's start. If nothing matched, the dates
        // would be counted from the default start and the comparison below would fail.
        workbook.replace("<workbookPr ", "<workbookPr date1904=\"1\" ");
        archive = withEntry(archive, QStringLiteral("xl/workbook.xml"), workbook);
        QCOMPARE(readWorkbook(archive).table.texts(), Texts({ { "00:00:00", "1904-01-02" } }));
    }

    // Every way a file can fail to be a workbook gets its own message, and nothing is read.
    // The sheet read by default is the one a spreadsheet program opens the workbook on; hidden
    // sheets are told as such.
    void choosesTheSheetTheWorkbookOpensOn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<bool>>("hidden");
        QTest::addColumn<int>("activeSheet");
        QTest::addColumn<QString>("firstCell");

        const QByteArray openpyxl = workbookFixture(QStringLiteral("openpyxl-aktywny.xlsx"));
        const QByteArray ukryty = workbookFixture(QStringLiteral("ukryty.ods"));
        const QString workbook = QStringLiteral("xl/workbook.xml");
        const QString settings = QStringLiteral("settings.xml");
        const QList<bool> firstHidden { true, false, false };
        // The sheet indexes count from 0 and include hidden sheets, so activeTab 2 is the third of
        // the three names.
        QTest::newRow("openpyxl: first sheet hidden, the third active")
            << openpyxl << firstHidden << 2 << "Nazwisko";
        // activeTab now points at the hidden first sheet. The reader falls back to the first
        // visible one, index 1, and does not return to the third.
        QTest::newRow("xlsx: the active tab hidden, so the first visible")
            << edited(openpyxl, workbook, "activeTab=\"2\"", "activeTab=\"0\"") << firstHidden << 1
            << "Wpisz wyniki w arkuszu Klasa 5b";
        // The first edit makes every hidden sheet visible, and the second hides Instrukcja alone.
        // It has to spell out name and sheetId, because by then more than one sheet carries
        // state="visible".
        QTest::newRow("xlsx: very hidden")
            << edited(edited(openpyxl, workbook, "state=\"hidden\"", "state=\"visible\""), workbook,
                   "name=\"Instrukcja\" sheetId=\"2\" state=\"visible\"",
                   "name=\"Instrukcja\" sheetId=\"2\" state=\"veryHidden\"")
            << QList<bool> { false, true, false } << 2 << "Nazwisko";
        // Without activeTab the number defaults to 0, and the first sheet is taken because the
        // edit before made it visible.
        QTest::newRow("xlsx: no window saved, so the first sheet")
            << edited(edited(openpyxl, workbook, "state=\"hidden\"", "state=\"visible\""), workbook,
                   "activeTab=\"2\"", "")
            << QList<bool> { false, false, false } << 0 << "Nazwisko";
        QTest::newRow("LibreOffice .ods: first sheet hidden, no view saved")
            << ukryty << firstHidden << 1 << "Wpisz wyniki w arkuszu Klasa 5b";
        // The settings name the table instead of numbering it. "Klasa 5b" is also the beginning of
        // "Klasa 5b 2023", the first sheet, so whole names have to be compared to arrive at index
        // 2.
        QTest::newRow("ods: the active table from the settings") << withEntry(ukryty, settings,
            odsSettings("Klasa 5b")) << firstHidden << 2 << "Nazwisko";
        QTest::newRow("ods: the active table hidden, so the first visible")
            << withEntry(ukryty, settings, odsSettings("Klasa 5b 2023")) << firstHidden << 1
            << "Wpisz wyniki w arkuszu Klasa 5b";
        // Cut at 200 bytes, the settings end before the name of the active table and are no longer
        // well-formed. The cells are unharmed, so the workbook is still read, with the first
        // visible sheet.
        QTest::newRow("ods: damaged settings only lose the choice")
            << withEntry(ukryty, settings, odsSettings("Klasa 5b").left(200)) << firstHidden << 1
            << "Wpisz wyniki w arkuszu Klasa 5b";
    }
    void choosesTheSheetTheWorkbookOpensOn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<bool>, hidden);
        QFETCH(int, activeSheet);
        QFETCH(QString, firstCell);
        const Workbook workbook = readWorkbook(bytes);
        QCOMPARE(workbook.sheetNames, QStringList({ "Klasa 5b 2023", "Instrukcja", "Klasa 5b" }));
        QCOMPARE(workbook.hidden, hidden);
        QCOMPARE(workbook.activeSheet, activeSheet);
        QCOMPARE(workbook.sheetIndex, activeSheet);
        // value() gives a default cell when the table is too small, so a wrong sheet shows up as a
        // failed comparison and not as an index out of range.
        QCOMPARE(workbook.table.rows.value(0).value(0).value, firstCell);
        // The call that fetches the sheets must agree with the full read, or a list of sheets
        // shown to the user would mark a different one than gets read.
        const Workbook sheets = readWorkbookSheets(bytes);
        QCOMPARE(sheets.hidden, hidden);
        QCOMPARE(sheets.activeSheet, activeSheet);
        // A hidden sheet is read when it is chosen.
        QCOMPARE(readWorkbook(bytes, 0).table.rows.value(1).value(0).value, "Stary");
    }

    // A cell whose value the file does not hold, or holds in a kind not understood, is never
    // read as empty or as a number.
    void cellsWithoutAReadableValue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<WorkbookCell>("expected");

        // The expected cell has the kind Error and holds the text to show: the formula with its
        // equals sign, or a note that names the unknown type.
        const auto error = [](const char* text) {
            return WorkbookCell { WorkbookCell::Kind::Error, QString::fromUtf8(text) };
        };
        const QByteArray openpyxl = workbookFixture(QStringLiteral("openpyxl-aktywny.xlsx"));
        QTest::newRow("openpyxl: formula with an empty <v></v>")
            << openpyxl << 2 << "D2" << error("=C2/40");
        QTest::newRow("xlsx: formula with <v/>")
            << xlsxWith("<row r=\"2\"><c r=\"B2\"><f>C2/40</f><v/></c></row>") << 0 << "B2"
            << error("=C2/40");
        QTest::newRow("xlsx: formula without <v>")
            << xlsxWith("<row r=\"2\"><c r=\"B2\" t=\"n\"><f>C2/40</f></c></row>") << 0 << "B2"
            << error("=C2/40");
        // This differs from the rows above in its type alone: t="str" declares a text result, so
        // an empty <v> is an answer and not a missing value.
        QTest::newRow("xlsx: formula whose text result is empty stays empty")
            << xlsxWith("<row r=\"2\"><c r=\"B2\" t=\"str\"><f>\"\"</f><v></v></c></row>") << 0
            << "B2" << WorkbookCell {};
        QTest::newRow("xlsx: a cell kind not understood")
            << xlsxWith("<row r=\"2\"><c r=\"B2\" t=\"x\"><v>5</v></c></row>") << 0 << "B2"
            << error("#TYP „x”?");
        QTest::newRow("xlsx: an empty style number is the default style")
            << xlsxWith("<row r=\"2\"><c r=\"B2\" s=\"\"><v>0.336</v></c></row>") << 0 << "B2"
            << WorkbookCell { WorkbookCell::Kind::Number, "0.336" };
        // The displayed "0,3" is a rounded picture of the result, so it is not taken as the value.
        // The formula is shown instead, with its "of:" prefix removed.
        QTest::newRow("ods: formula without a value type")
            << odsWith("<table:table-row><table:table-cell table:formula=\"of:=[.B2]/40\">"
                       "<text:p>0,3</text:p></table:table-cell></table:table-row>")
            << 0 << "A1" << error("=[.B2]/40");
        QTest::newRow("ods: formula of a number type without the number")
            << odsWith("<table:table-row><table:table-cell table:formula=\"of:=[.B2]/40\" "
                       "office:value-type=\"float\"/></table:table-row>")
            << 0 << "A1" << error("=[.B2]/40");
        QTest::newRow("ods: a value type not understood")
            << odsWith("<table:table-row><table:table-cell office:value-type=\"complex\" "
                       "office:value=\"5\"><text:p>5</text:p></table:table-cell></table:table-row>")
            << 0 << "A1" << error("#TYP „complex”?");
    }
    void cellsWithoutAReadableValue()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sheet);
        QFETCH(QString, cell);
        QFETCH(WorkbookCell, expected);
        const SheetTable table = readWorkbook(bytes, sheet).table;
        // "B2" parses to row 1 and column 1, counted from 0, which index the table directly.
        const std::optional<CellAddress> address = CellAddress::parse(cell);
        QVERIFY(address);
        // A sheet whose only cell is empty has a table without rows. value() then supplies a
        // default cell, which is what the row expecting an empty cell compares with.
        QCOMPARE(table.rows.value(address->row).value(address->column), expected);
    }

    // What spreadsheet programs open is read: the table of contents may differ from a part's
    // own header in what cannot change the data read.
    void archivesAsSpreadsheetProgramsReadThem_data()
    {
        // Offsets count from the start of the central record of content.xml, so a row names a
        // field by its place and length in bytes.
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<qsizetype>("count");
        // Fields of the central directory record.
        QTest::newRow("version made by") << qsizetype(4) << qsizetype(2);
        QTest::newRow("modification time") << qsizetype(12) << qsizetype(2);
        QTest::newRow("external attributes") << qsizetype(38) << qsizetype(4);
    }
    void archivesAsSpreadsheetProgramsReadThem()
    {
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, count);
        const QByteArray ods = workbookFixture(QStringLiteral("libreoffice.ods"));
        const QString content = QStringLiteral("content.xml");
        const QByteArray changed = flipped(ods, centralRecordOf(ods, content) + offset, count);
        // The untouched fixture is read again for the expected texts, so this test holds for
        // whatever the fixture contains, as long as both reads agree.
        QCOMPARE(readWorkbook(changed).table.texts(), readWorkbook(ods).table.texts());
    }

    void refusesBadInput_data()
    {
        // Messages are compared as a whole, so a change of wording in the reader has to be made
        // here too.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("message");

        const QByteArray ods = workbookFixture(QStringLiteral("libreoffice.ods"));
        const QByteArray xlsx = workbookFixture(QStringLiteral("excel.xlsx"));
        const QString content = QStringLiteral("content.xml");
        const QString sheet1 = QStringLiteral("xl/worksheets/sheet1.xml");
        const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");

        QTest::newRow("empty file") << QByteArray() << 0 << "plik jest pusty";
        QTest::newRow("a CSV renamed")
            << QByteArray("Nazwisko;Wiek;Reakcja prosta\r\nNowak;12;0,336\r\n") << 0
            << "plik nie jest skoroszytem .ods ani .xlsx (nie jest archiwum zip)";
        QTest::newRow("an old .xls")
            << workbookFixture(QStringLiteral("stary.xls")) << 0
            << "to skoroszyt starego Excela (.xls), którego ten program nie czyta; otwórz go w "
               "arkuszu kalkulacyjnym i zapisz jako .xlsx, .ods lub CSV (Zapisz jako), a ten plik "
               "podaj tutaj";
        // The eight bytes and 504 zeros fill 512 bytes, and then comes the stream name in UTF-16.
        // Its 16 characters take 32 bytes, hence the factor of 2. The name is what this file has
        // to show that it is encrypted, and the message has to differ from the one for an old
        // .xls.
        QByteArray encryptedPackage("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        encryptedPackage += QByteArray(504, '\0');
        const QString stream = QStringLiteral("EncryptedPackage");
        encryptedPackage += QByteArray(
            reinterpret_cast<const char*>(stream.utf16()), stream.size() * qsizetype(2));
        QTest::newRow("an .xlsx with a password to open")
            << encryptedPackage << 0
            << "skoroszyt jest zaszyfrowany (chroniony hasłem otwarcia); zapisz go bez hasła";
        QTest::newRow("an .ods with a password")
            << workbookFixture(QStringLiteral("haslo.ods")) << 0
            << "skoroszyt jest zaszyfrowany (chroniony hasłem); zapisz go bez hasła";
        QTest::newRow("a zip whose part is encrypted") << markedEncrypted(ods,
            content) << 0 << "skoroszyt jest zaszyfrowany (chroniony hasłem); zapisz go bez hasła";
        QTest::newRow("a zip of something else")
            << zipEntries({ { "notatki.txt", "Klasa 5b" } }) << 0
            << "plik jest archiwum zip, ale nie skoroszytem .ods ani .xlsx (nie ma w nim części "
               "content.xml ani xl/workbook.xml)";
        // The content is still that of a spreadsheet; the mimetype alone contradicts it, and that
        // is enough to refuse.
        QTest::newRow("an OpenDocument text")
            << withEntry(ods, QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text")
            << 0
            << "plik jest dokumentem OpenDocument innego rodzaju "
               "(application/vnd.oasis.opendocument.text), nie arkuszem kalkulacyjnym";
        // The opposite case: the mimetype still says spreadsheet, but the body holds a text
        // document, so the content has to be checked as well.
        QTest::newRow("an OpenDocument without a spreadsheet")
            << withEntry(ods, content,
                   "<office:document-content "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                   "<office:body><office:text/></office:body></office:document-content>")
            << 0
            << "plik OpenDocument nie jest arkuszem kalkulacyjnym (w części „content.xml” nie ma "
               "arkusza)";
        QTest::newRow("an Office document that is not a workbook")
            << withEntry(xlsx, QStringLiteral("xl/workbook.xml"),
                   "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                   "2006/main\"/>")
            << 0 << "plik jest dokumentem Office, ale nie skoroszytem (arkuszem kalkulacyjnym)";
        // A zip keeps its table of contents at the end, so half of the file begins like an archive
        // but has lost that table. This gets a message of its own, apart from damaged data.
        QTest::newRow("cut short") << ods.left(ods.size() / 2) << 0
                                   << "skoroszyt jest niekompletny: archiwum zip jest urwane "
                                      "(może kopiowanie pliku nie zostało dokończone)";
        // The 16 bytes lie 100 bytes into the part's packed data, so the headers stay intact and
        // the fault can only be found by unpacking the part.
        QTest::newRow("damaged data")
            << flipped(ods, dataOf(ods, content) + 100, 16) << 0
            << "skoroszyt jest uszkodzony: część „content.xml” archiwum zip ma błędne dane;"
                + SaveAgain;
        // The table of contents leads to another place for the part's data: that changes what
        // is read.
        QTest::newRow("table of contents leads elsewhere")
            << flipped(ods, centralRecordOf(ods, content) + 42, 2) << 0
            << "skoroszyt jest uszkodzony: część „content.xml” archiwum zip ma błędne dane;"
                + SaveAgain;
        // The two names differ in the case of one letter and still count as the same. The message
        // names the second, where the clash is found.
        QTest::newRow("two parts of one name")
            << zipEntries({ { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" },
                   { "content.xml", odsContent({}) }, { "Content.xml", odsContent({}) } })
            << 0
            << "skoroszyt jest uszkodzony: archiwum zip ma dwie części o nazwie „Content.xml”;"
                + SaveAgain;
        // The filling is blanks between elements, which is valid XML, so the size alone is at
        // fault: 65 MiB unpacked against a limit of 64.
        QTest::newRow("zip bomb: a part of 65 MiB")
            << withEntry(ods, content,
                   odsContent({}).replace(
                       "<office:body>", "<office:body>" + QByteArray(65 * 1024 * 1024, ' ')))
            << 0
            << "część „content.xml” skoroszytu jest po rozpakowaniu większa niż 64 MiB: to nie "
               "jest zwykły arkusz";
        // The XML is short, so the limit on a part's size does not help here. One column times
        // 2000000 rows gives twice the 1000000 cells allowed.
        QTest::newRow("zip bomb: a row repeated two million times")
            << odsWith("<table:table-row table:number-rows-repeated=\"2000000\"><table:table-cell "
                       "office:value-type=\"float\" office:value=\"1\"/></table:table-row>")
            << 0
            << "arkusz „Arkusz1” jest za duży: ma ponad 1000000 komórek od A1 do ostatniej "
               "wypełnionej (arkusz klasy ma ich kilkaset)";
        // A single short element asks for 1000000000 blanks, so the length of the text needs a
        // limit of its own beside those on part size and cell count.
        QTest::newRow("zip bomb: a space repeated a billion times")
            << odsWith("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>"
                       "<text:s text:c=\"1000000000\"/></text:p></table:table-cell>"
                       "</table:table-row>")
            << 0 << "arkusz „Arkusz1” ma za dużo tekstu (ponad 67 mln znaków)";
        // The first 400 bytes end inside the start tag of the table, before the given row. They
        // are ASCII on a single line, so the reported column equals the length of the cut.
        QTest::newRow("malformed XML")
            << withEntry(ods, content, odsContent("<table:table-row>").left(400)) << 0
            << "skoroszyt jest uszkodzony: część „content.xml” nie jest poprawnym XML (wiersz 1, "
               "znak 400);"
                + SaveAgain;
        QTest::newRow("XML that is not a sheet")
            << withEntry(xlsx, sheet1, "<?xml version=\"1.0\"?><html><body/></html>") << 0
            << "skoroszyt jest uszkodzony: część „xl/worksheets/sheet1.xml” nie zawiera "
               "oczekiwanego elementu <worksheet>;"
                + SaveAgain;
        QTest::newRow("shared string out of range")
            << xlsxWith("<row r=\"3\"><c r=\"A3\" t=\"s\"><v>16</v></c></row>") << 0
            << "arkusz „Klasa 5b”: komórka A3 odwołuje się do tekstu wspólnego „16”, którego nie "
               "ma (teksty wspólne mają numery od 0 do 15) (skoroszyt jest uszkodzony);"
                + SaveAgain;
        // The relationship still names the part; only the entry is gone from the archive.
        QTest::newRow("sheet pointing to a missing part")
            << withoutEntry(xlsx, sheet1) << 0
            << "skoroszyt jest uszkodzony: arkusz „Klasa 5b” wskazuje część "
               "„xl/worksheets/sheet1.xml”, której w archiwum nie ma;"
                + SaveAgain;
        // The emptied list has lost the links of both sheets, but the message names Notatki,
        // because sheet 1 is the one asked for.
        QTest::newRow("sheet pointing to a missing relationship")
            << withEntry(xlsx, rels,
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"/>")
            << 1
            << "skoroszyt jest uszkodzony: arkusz „Notatki” wskazuje powiązanie „rId2”, którego "
               "w skoroszycie nie ma;"
                + SaveAgain;
        QByteArray workbookXml;
        for (const ZipEntry& entry : unzipEntries(xlsx)) {
            if (entry.name == u"xl/workbook.xml")
                workbookXml = entry.data;
        }
        // The 9 is the length of "</sheets>", so listEnd lies just past the closing tag and the
        // copied piece is a complete element.
        const qsizetype listEnd = workbookXml.indexOf("</sheets>") + 9;
        const qsizetype listStart = workbookXml.indexOf("<sheets>");
        // The copy is inserted right behind the original, inside the same parent, so the XML stays
        // well-formed and the second list is the only fault. insert() changes its object, hence
        // the temporary copy.
        QTest::newRow("two lists of sheets")
            << withEntry(xlsx, QStringLiteral("xl/workbook.xml"),
                   QByteArray(workbookXml)
                       .insert(listEnd, workbookXml.mid(listStart, listEnd - listStart)))
            << 0
            << "skoroszyt jest uszkodzony: część „xl/workbook.xml” ma dwa spisy arkuszy;"
                + SaveAgain;
        // The blank before r:id is removed together with the attribute, and the rest of the tag
        // remains valid XML.
        QTest::newRow("sheet without its relationship")
            << edited(xlsx, QStringLiteral("xl/workbook.xml"), " r:id=\"rId1\"", "") << 0
            << "skoroszyt jest uszkodzony: arkusz „Klasa 5b” nie wskazuje swojej części (nie ma "
               "atrybutu r:id);"
                + SaveAgain;
        QTest::newRow("merged area without its address")
            << xlsxWith("<row r=\"2\"><c r=\"B2\"><v>1</v></c></row>",
                   "<mergeCells><mergeCell ref=\"\"/></mergeCells>")
            << 0
            << "arkusz „Klasa 5b”: obszar scalonych komórek bez adresu (skoroszyt jest "
               "uszkodzony);"
                + SaveAgain;
        // Numbers in the file use a dot whatever the language of the program, so a comma makes the
        // value unreadable. It is refused instead of being taken as text or as 0.
        QTest::newRow("number that is not one")
            << xlsxWith("<row r=\"2\"><c r=\"B2\"><v>0,336</v></c></row>") << 0
            << "arkusz „Klasa 5b”: komórka B2: wartość „0,336” nie jest liczbą (skoroszyt jest "
               "uszkodzony);"
                + SaveAgain;
        // XFD, the 16384th column, is the last one of the grid, and XFE is the next.
        QTest::newRow("cell reference beyond the grid")
            << xlsxWith("<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>") << 0
            << "arkusz „Klasa 5b”: błędny adres komórki „XFE2” (skoroszyt jest uszkodzony);"
                + SaveAgain;
        QTest::newRow("style that the workbook does not have")
            << xlsxWith("<row r=\"2\"><c r=\"B2\" s=\"5\"><v>1</v></c></row>") << 0
            << "arkusz „Klasa 5b”: komórka B2 ma styl „5”, którego nie ma (style mają numery od 0 "
               "do 4) (skoroszyt jest uszkodzony);"
                + SaveAgain;
        // Index 2 is asked of a workbook with 2 sheets, the first index out of range; the message
        // counts from 1 and says 3.
        QTest::newRow("no such sheet") << xlsx << 2 << "skoroszyt nie ma arkusza nr 3";
        QTest::newRow("no such sheet in an .ods") << ods << 2 << "skoroszyt nie ma arkusza nr 3";
    }
    void refusesBadInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sheet);
        QFETCH(QString, message);
        QCOMPARE(messageOf(bytes, sheet), message);
    }

    // The size in the archive's table is not trusted: the bytes are counted as they unpack.
    void partLargerThanItsTableSays()
    {
        const QByteArray ods = workbookFixture(QStringLiteral("libreoffice.ods"));
        const QString content = QStringLiteral("content.xml");
        QByteArray bomb = withEntry(ods, content, QByteArray(65 * 1024 * 1024, ' '));
        const qsizetype local = localHeaderOf(bomb, content);
        const qsizetype central = centralRecordOf(bomb, content);
        // The unpacked size lies 22 bytes into the local header and 24 into the central record, as
        // a 32-bit little-endian number. Both are set to 1000, so the two agree and a mismatch
        // between them can't be what gets refused. Overwriting keeps the length, so both positions
        // stay valid.
        for (const qsizetype at : { local + 22, central + 24 })
            qToLittleEndian<quint32>(1000, bomb.data() + at);
        // The message is the same as for a part that states its 65 MiB honestly. A reader that
        // believed the 1000 would not have come to this limit.
        QCOMPARE(messageOf(bomb),
            "część „content.xml” skoroszytu jest po rozpakowaniu większa niż 64 MiB: to nie jest "
            "zwykły arkusz");
    }
};

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
