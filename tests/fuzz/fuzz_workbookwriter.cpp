// Fuzz target of the workbook writer: a workbook the reader reads is saved with a "Punkty" sheet,
// as the scorer saves a class's sheet, then saved so again with other cells. An input that
// begins as a zip ("PK") is the whole file. Any other input is the XML of one part, put into a
// small workbook here: its first byte chooses the part (content.xml or meta.xml of an .ods; the
// workbook, its relationships, the content types, the package's relationships, docProps/app.xml
// or the first sheet of an .xlsx).
//
// The cells of "Punkty" come from the workbook itself: a heading row, then the first sheet's
// cells, each a number, a text (whatever else the reader gave) or empty, as the scorer writes
// names, results and points.
//
// A finding is: a crash or sanitizer report; an exception that is not the kit's Error, or an
// Error without a message; a saved workbook that does not read; a sheet list that is not the
// one before with "Punkty" at its end (or, with a sheet of that name there, the same list); a
// "Punkty" that does not read as the cells written; a sheet of the original that does not read
// as before (or fails otherwise); a second saving that fails, doubles the sheet or does not put
// the new cells in its place; docProps/app.xml or meta.xml that was well-formed XML and is not
// after saving.
#include "FuzzArchive.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
#include "ZipArchive.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <variant>

const char* const FuzzTargetName = "fuzz_workbookwriter";

namespace {

using Cells = QList<QList<WorkbookCell>>;

const QString SheetName = QStringLiteral("Punkty");
// Sheets read of a workbook: enough for every real class's workbook, and a bound on the time one
// input takes (each sheet read unpacks the archive again).
constexpr int CheckedSheets = 8;
constexpr qsizetype CopiedRows = 12;
constexpr qsizetype CopiedColumns = 8;

const QByteArray MainNamespace
    = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const QByteArray PackageRelationships
    = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
const QByteArray Relationships
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray OdsNamespaces
    = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

QList<FuzzPart> odsParts()
{
    return {
        { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" },
        { "content.xml",
            "<office:document-content " + OdsNamespaces
                + "><office:body><office:spreadsheet><table:table table:name=\"Klasa\">"
                  "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Nowak"
                  "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" "
                  "office:value=\"0.336\"><text:p>0,34</text:p></table:table-cell></"
                  "table:table-row>"
                  "</table:table><table:table table:name=\"Notatki\"/></office:spreadsheet>"
                  "</office:body></office:document-content>" },
        { "meta.xml",
            "<office:document-meta "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"><office:meta>"
            "<meta:document-statistic meta:table-count=\"2\" meta:cell-count=\"2\"/>"
            "</office:meta></office:document-meta>" },
    };
}

QList<FuzzPart> xlsxParts()
{
    return {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>" },
        { "_rels/.rels",
            "<Relationships " + PackageRelationships + "><Relationship Id=\"rId1\" Type=\""
                + Relationships
                + "/officeDocument\" Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" Type=\""
                + Relationships
                + "/extended-properties\" Target=\"docProps/app.xml\"/></Relationships>" },
        { "docProps/app.xml",
            "<Properties "
            "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
            "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>"
            "Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>2</vt:i4></vt:variant>"
            "</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"2\" baseType=\"lpstr\">"
            "<vt:lpstr>A</vt:lpstr><vt:lpstr>B</vt:lpstr></vt:vector></TitlesOfParts>"
            "</Properties>" },
        { "xl/workbook.xml",
            "<workbook " + MainNamespace + " xmlns:r=\"" + Relationships
                + "\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
                  "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships " + PackageRelationships + "><Relationship Id=\"rId1\" Type=\""
                + Relationships
                + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                  "Type=\""
                + Relationships
                + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/><Relationship Id=\"rId3\" "
                  "Type=\""
                + Relationships
                + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml",
            "<worksheet " + MainNamespace
                + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\">"
                  "<v>0.336</v></c></row></sheetData></worksheet>" },
        { "xl/worksheets/sheet2.xml",
            "<worksheet " + MainNamespace
                + "><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>" },
        { "xl/sharedStrings.xml", "<sst " + MainNamespace + "><si><t>Nowak</t></si></sst>" },
    };
}

QByteArray workbookAround(quint8 choice, const QByteArray& xml)
{
    static const char* const replaced[] = { "content.xml", "meta.xml", "xl/workbook.xml",
        "xl/_rels/workbook.xml.rels", "[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
        "xl/worksheets/sheet1.xml" };
    const int part = choice % 8;
    QList<FuzzPart> parts = part < 2 ? odsParts() : xlsxParts();
    for (FuzzPart& each : parts) {
        if (qstrcmp(each.name, replaced[part]) == 0)
            each.data = xml;
    }
    return zipOf(parts);
}

// What reading one sheet gave: its table, or the reader's message.
using Outcome = std::variant<SheetTable, QString>;

Outcome outcomeOf(const QByteArray& bytes, int sheet)
{
    SheetTable table;
    if (const auto error = errorOf([&] { table = readWorkbook(bytes, sheet).table; }))
        return *error;
    return table;
}

bool sameOutcome(const Outcome& a, const Outcome& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* message = std::get_if<QString>(&a))
        return *message == std::get<QString>(b);
    const SheetTable& left = std::get<SheetTable>(a);
    const SheetTable& right = std::get<SheetTable>(b);
    return left.rows == right.rows && left.columnCount == right.columnCount
        && left.merged == right.merged;
}

// A cell as the writer takes it: a number, a text or nothing.
WorkbookCell writable(const WorkbookCell& cell)
{
    if (cell.isEmpty() || cell.isNumber())
        return cell;
    return { WorkbookCell::Kind::Text, cell.value };
}

Cells pointsFrom(const SheetTable& table)
{
    Cells rows { { { WorkbookCell::Kind::Text, QStringLiteral("Nazwisko i imię") },
        { WorkbookCell::Kind::Text, QStringLiteral("Wiek") }, {},
        { WorkbookCell::Kind::Text, QStringLiteral("Razem") } } };
    for (const QList<WorkbookCell>& row : table.rows.mid(0, CopiedRows)) {
        QList<WorkbookCell> written;
        for (const WorkbookCell& cell : row.mid(0, CopiedColumns))
            written << writable(cell);
        rows << written;
    }
    return rows;
}

// The cells as the reader gives them back: a rectangle cut to its last row and column that hold
// something.
SheetTable tableOf(const Cells& rows)
{
    SheetTable table;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            if (!rows[r][c].isEmpty())
                table.columnCount = std::max(table.columnCount, int(c) + 1);
        }
    }
    qsizetype last = rows.size();
    while (last > 0
        && std::all_of(rows[last - 1].begin(), rows[last - 1].end(),
            [](const WorkbookCell& cell) { return cell.isEmpty(); }))
        --last;
    for (const QList<WorkbookCell>& row : rows.mid(0, last)) {
        QList<WorkbookCell> cut = row.mid(0, table.columnCount);
        cut.resize(table.columnCount);
        table.rows << cut;
    }
    return table;
}

QByteArray saved(const QByteArray& workbook, const Cells& rows, const char* which)
{
    QByteArray bytes;
    if (const auto error = errorOf([&] { bytes = withSheet(workbook, SheetName, rows); })) {
        if (error->isEmpty())
            finding("an error without a message");
        if (which)
            finding(which, *error);
    }
    return bytes;
}

// The parts that describe the workbook, which the reader does not read: each well-formed XML
// or not, or not there.
QList<std::optional<bool>> describingParts(const QByteArray& workbook)
{
    QList<std::optional<bool>> parts;
    const ZipArchive zip(workbook);
    for (const QString& part : { QStringLiteral("docProps/app.xml"), QStringLiteral("meta.xml") }) {
        if (!zip.contains(part)) {
            parts << std::nullopt;
            continue;
        }
        QXmlStreamReader xml(zip.read(part));
        while (!xml.atEnd())
            xml.readNext();
        parts << !xml.hasError();
    }
    return parts;
}

void checkDescribingParts(const QByteArray& original, const QByteArray& saved)
{
    const auto before = describingParts(original);
    const auto after = describingParts(saved);
    for (qsizetype part = 0; part < before.size(); ++part) {
        if (before[part].has_value() != after[part].has_value())
            finding("a part that describes the workbook added or lost");
        if (before[part].value_or(false) && !after[part].value_or(false))
            finding("a part that describes the workbook is no longer XML");
    }
}

// Checks the saved workbook against the original's sheets: the same list (with "Punkty" added
// if it was not there), the sheet of that name holding the rows, every other sheet as before.
void checkSaved(const QByteArray& bytes, const QStringList& names, const QList<Outcome>& before,
    const Cells& rows, const char* when)
{
    Workbook workbook;
    if (const auto error = errorOf([&] { workbook = readWorkbook(bytes); }))
        finding("a saved workbook does not read",
            QString::fromUtf8(when) + QStringLiteral(": ") + *error);
    QStringList expected = names;
    if (!names.contains(SheetName, Qt::CaseInsensitive))
        expected << SheetName;
    if (workbook.sheetNames != expected)
        finding("the sheets saved are not the sheets before with \"Punkty\"",
            QString::fromUtf8(when) + QStringLiteral(": ") + workbook.sheetNames.join(u'|'));
    const Outcome written = tableOf(rows);
    int holding = 0;
    for (int sheet = 0; sheet < expected.size(); ++sheet) {
        const bool named = expected[sheet].compare(SheetName, Qt::CaseInsensitive) == 0;
        if (sheet >= CheckedSheets && !named)
            continue;
        const Outcome outcome = outcomeOf(bytes, sheet);
        // Of two sheets named alike but for case, one holds the rows and the other stays.
        if (named && sameOutcome(outcome, written) && holding == 0) {
            ++holding;
            continue;
        }
        if (sheet >= before.size() || !sameOutcome(outcome, before[sheet]))
            finding("a sheet saved does not read as before or as written",
                QString::fromUtf8(when) + QStringLiteral(": ") + expected[sheet]);
    }
    if (holding != 1)
        finding("no sheet \"Punkty\" holds the rows written", QString::fromUtf8(when));
}

void exercise(const QByteArray& original)
{
    Workbook first;
    if (const auto error = errorOf([&] { first = readWorkbook(original); })) {
        if (error->isEmpty())
            finding("an error without a message");
        return;
    }
    // The sheets checked: the first few, and one of that name wherever it is.
    QList<Outcome> before { first.table };
    for (int sheet = 1; sheet < first.sheetNames.size(); ++sheet) {
        const bool named = first.sheetNames[sheet].compare(SheetName, Qt::CaseInsensitive) == 0;
        before << (sheet < CheckedSheets || named ? outcomeOf(original, sheet) : Outcome());
    }

    const Cells rows = pointsFrom(first.table);
    // The writer may refuse a workbook whose parts are not as a spreadsheet writes them.
    const QByteArray once = saved(original, rows, nullptr);
    if (once.isEmpty())
        return;
    checkSaved(once, first.sheetNames, before, rows, "saved once");
    std::optional<QString> unzipped = errorOf([&] { checkDescribingParts(original, once); });
    if (unzipped)
        finding("a saved workbook cannot be unpacked", *unzipped);

    // Saved again with other cells (the rows the other way round, without the heading): the
    // sheet is replaced, never doubled.
    Cells other(rows.begin() + 1, rows.end());
    std::reverse(other.begin(), other.end());
    other << QList<WorkbookCell> { { WorkbookCell::Kind::Number, QStringLiteral("6") } };
    const QByteArray twice = saved(once, other, "a saved workbook cannot be saved again");
    checkSaved(twice, first.sheetNames, before, other, "saved twice");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith("PK"))
        exercise(bytes);
    else if (size > 0)
        exercise(workbookAround(data[0], bytes.mid(1)));
    return 0;
}
