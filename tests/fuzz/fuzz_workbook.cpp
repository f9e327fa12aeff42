// Fuzz target of the workbook reader (.ods and .xlsx from their zip). An input that begins as a
// zip ("PK") is the whole file. Any other input is the XML of one part, put into a workbook here
// so that the fuzzer works on the XML rather than on deflated bytes: its first byte chooses the
// part (content.xml of an .ods; the first sheet, shared strings, styles, workbook or its
// relationships of an .xlsx) and which of the two sheets is read.
//
// A finding is: a crash or sanitizer report; an exception that is not the kit's Error, or an
// Error without a message; a table that is not rectangular, is not cut to its last row and
// column holding something, or passes the limit of cells; a cell whose kind and value disagree
// (an empty value that is not an empty cell, a number that is not plain decimal text which reads
// back as itself); a merged area outside the table, or a covered cell that holds something.
#include "DecimalText.h"
#include "FuzzArchive.h"
#include "WorkbookLimits.h"
#include "WorkbookReader.h"
#include "core/FloatConvert.h"

const char* const FuzzTargetName = "fuzz_workbook";

namespace {

const QByteArray OdsMimetype = "application/vnd.oasis.opendocument.spreadsheet";
const QByteArray Relationships
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QList<FuzzPart> xlsxParts()
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    return {
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\""
                + Relationships
                + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml",
            "<workbook " + main + " xmlns:r=\"" + Relationships
                + "\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
                  "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\""
                + Relationships
                + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\""
                + Relationships
                + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                  "<Relationship Id=\"rId3\" Type=\""
                + Relationships
                + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                  "<Relationship Id=\"rId4\" Type=\""
                + Relationships + "/styles\" Target=\"styles.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml",
            "<worksheet " + main
                + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\">"
                  "<v>45537</v></c></row></sheetData></worksheet>" },
        { "xl/worksheets/sheet2.xml",
            "<worksheet " + main
                + "><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>" },
        { "xl/sharedStrings.xml", "<sst " + main + "><si><t>Wiek</t></si></sst>" },
        { "xl/styles.xml",
            "<styleSheet " + main
                + "><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>" },
    };
}

QByteArray workbookAround(quint8 choice, const QByteArray& xml)
{
    const int part = choice % 6;
    if (part == 0)
        return zipOf({ { "mimetype", OdsMimetype }, { "content.xml", xml } });
    static const char* const replaced[] = { "", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
        "xl/styles.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels" };
    QList<FuzzPart> parts = xlsxParts();
    for (FuzzPart& each : parts) {
        if (qstrcmp(each.name, replaced[part]) == 0)
            each.data = xml;
    }
    return zipOf(parts);
}

void checkCell(const WorkbookCell& cell)
{
    if (cell.isEmpty() != cell.value.isEmpty())
        finding("a cell's kind and value disagree", cell.value);
    if (!cell.isNumber())
        return;
    if (!tryStrToDouble(cell.value, u'.'))
        finding("a number that does not read as one", cell.value);
    if (cell.value.contains(u'e') || cell.value.contains(u'E') || cell.value.contains(u' '))
        finding("a number that is not plain decimal text", cell.value);
    if (exactDecimalText(cell.value) != cell.value)
        finding("a number that does not read back as itself", cell.value);
}

void checkTable(const SheetTable& table)
{
    if (table.columnCount < 0 || (table.rows.isEmpty() != (table.columnCount == 0)))
        finding("an empty table with columns, or rows without");
    if (qint64(table.rows.size()) * table.columnCount > WorkbookLimits::Cells)
        finding("a table beyond the limit of cells");
    bool lastRowHolds = table.rows.isEmpty();
    bool lastColumnHolds = table.rows.isEmpty();
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QList<WorkbookCell>& row = table.rows[r];
        if (row.size() != table.columnCount)
            finding("a table that is not rectangular");
        for (const WorkbookCell& cell : row)
            checkCell(cell);
        if (r == table.rows.size() - 1)
            lastRowHolds = std::any_of(
                row.begin(), row.end(), [](const WorkbookCell& cell) { return !cell.isEmpty(); });
        if (!row.isEmpty() && !row.last().isEmpty())
            lastColumnHolds = true;
    }
    if (!lastRowHolds || !lastColumnHolds)
        finding("a table not cut to its last row and column that hold something");
    for (const CellRange& range : table.merged) {
        if (range.row < 0 || range.column < 0 || range.rowCount < 1 || range.columnCount < 1
            || range.rowCount * range.columnCount < 2
            || range.row + range.rowCount > table.rows.size()
            || range.column + range.columnCount > table.columnCount)
            finding("a merged area outside the table");
        for (int r = range.row; r < range.row + range.rowCount; ++r) {
            for (int c = range.column; c < range.column + range.columnCount; ++c) {
                if ((r != range.row || c != range.column) && !table.rows[r][c].isEmpty())
                    finding("a covered cell holds something", table.rows[r][c].value);
            }
        }
    }
}

// A message says what is wrong: never an empty number or name, and a damaged workbook's always
// ends with the way out.
void checkMessage(const QString& message)
{
    if (message.isEmpty())
        finding("an error without a message");
    if (message.contains(QStringLiteral("„”")) || message.contains(QStringLiteral("nr ,"))
        || message.contains(QStringLiteral("nr  ")))
        finding("a message with an empty number or name", message);
    if (message.contains(QStringLiteral("uszkodzony"))
        && !message.endsWith(QStringLiteral("zapisz ponownie")))
        finding("a damaged workbook's message without the advice to save it again", message);
}

void exercise(const QByteArray& bytes, int sheet)
{
    Workbook workbook;
    if (const auto error = errorOf([&] { workbook = readWorkbook(bytes, sheet); })) {
        checkMessage(*error);
        return;
    }
    const int expected = sheet == ActiveSheet ? workbook.activeSheet : sheet;
    if (workbook.sheetNames.isEmpty() || workbook.sheetIndex != expected || workbook.sheetIndex < 0
        || workbook.sheetIndex >= workbook.sheetNames.size())
        finding("a sheet read that the workbook does not list");
    if (workbook.hidden.size() != workbook.sheetNames.size())
        finding("hidden flags not one per sheet");
    if (workbook.activeSheet < 0 || workbook.activeSheet >= workbook.sheetNames.size()
        || (workbook.hidden.value(workbook.activeSheet) && workbook.hidden.contains(false)))
        finding("a sheet to open on that is hidden or not listed");
    checkTable(workbook.table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith("PK")) {
        exercise(bytes, ActiveSheet);
        exercise(bytes, 0);
        exercise(bytes, 1);
    } else if (size > 0) {
        const QByteArray workbook = workbookAround(data[0], bytes.mid(1));
        exercise(workbook, ActiveSheet);
        exercise(workbook, (data[0] >> 4) & 1);
    }
    return 0;
}
