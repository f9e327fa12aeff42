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
// Error without a message; a plan that saving does not follow; a saved workbook that does not
// read; a sheet list that is not the one before with the plan's sheet at its end (or, where the
// plan replaces the kit's own sheet, the same list); that sheet not reading as the cells
// written; a sheet of the original that does not read as before (or fails otherwise); a part
// the save changed or added that is not namespace-well-formed XML where the original's was (an
// undeclared prefix makes spreadsheets refuse the file); a second saving that fails, does not
// find the kit's own sheet again, doubles it or does not put the new cells in its place;
// docProps/app.xml or meta.xml that was well-formed XML and is not after saving.
#include "FuzzArchive.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
#include "ZipArchive.h"

#include <QHash>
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

// Every part of an archive by its name; empty for an archive libzip does not open.
QHash<QString, QByteArray> partsOf(const QByteArray& archive)
{
    QHash<QString, QByteArray> parts;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return parts;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
        if (!file || zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0) {
            if (file)
                zip_fclose(file);
            continue;
        }
        QByteArray data(qsizetype(std::min<zip_uint64_t>(stat.size, 64 << 20)), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), zip_uint64_t(data.size()));
        zip_fclose(file);
        parts.insert(QString::fromUtf8(stat.name), data.left(std::max<qsizetype>(read, 0)));
    }
    zip_discard(zip);
    return parts;
}

bool isNamespaceWellFormed(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(true);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Every XML part the save changed or added is namespace-well-formed where the original's was.
void checkChangedParts(const QByteArray& original, const QByteArray& saved, const char* when)
{
    const QHash<QString, QByteArray> before = partsOf(original);
    const QHash<QString, QByteArray> after = partsOf(saved);
    for (auto part = after.begin(); part != after.end(); ++part) {
        const auto old = before.constFind(part.key());
        if (old != before.constEnd() && *old == part.value())
            continue;
        if (!part.key().endsWith(QStringLiteral(".xml"))
            && !part.key().endsWith(QStringLiteral(".rels")))
            continue;
        if ((old == before.constEnd() || isNamespaceWellFormed(*old))
            && !isNamespaceWellFormed(part.value()))
            finding("a part saved is not namespace-well-formed XML",
                QString::fromUtf8(when) + QStringLiteral(": ") + part.key());
    }
}

struct Saving
{
    SheetPlan plan;
    QByteArray bytes;
};

Saving saved(const QByteArray& workbook, const Cells& rows, const char* which)
{
    Saving saving;
    if (const auto error = errorOf([&] {
            saving.plan = planSheet(workbook, SheetName, 0);
            // The second column filled: the kit's formats go into every save.
            saving.bytes = withSheet(workbook, SheetName, 0, rows, SheetFormat { { 1 } });
        })) {
        if (error->isEmpty())
            finding("an error without a message");
        // The writer's own check of what it would write: a part it made is not XML.
        if (error->contains(QStringLiteral("nie byłaby poprawnym XML")))
            finding("the writer made a part that is not namespace-well-formed XML", *error);
        if (which)
            finding(which, *error);
        saving.bytes.clear();
    }
    return saving;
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

// Checks the saved workbook against the original's sheets: the same list (with the plan's sheet
// added where it is new), that sheet holding the rows, every other sheet as before.
void checkSaved(const QByteArray& bytes, const QStringList& names, const QList<Outcome>& before,
    const SheetPlan& plan, const Cells& rows, const char* when)
{
    Workbook workbook;
    if (const auto error = errorOf([&] { workbook = readWorkbook(bytes); }))
        finding("a saved workbook does not read",
            QString::fromUtf8(when) + QStringLiteral(": ") + *error);
    QStringList expected = names;
    if (!plan.replaces)
        expected << plan.name;
    if (workbook.sheetNames != expected)
        finding("the sheets saved are not the sheets before with the kit's sheet",
            QString::fromUtf8(when) + QStringLiteral(": ") + workbook.sheetNames.join(u'|'));
    const int written = plan.replaces ? int(names.indexOf(plan.name)) : int(names.size());
    if (written < 0)
        finding("the plan replaces a sheet that is not there", QString::fromUtf8(when));
    for (int sheet = 0; sheet < expected.size(); ++sheet) {
        if (sheet >= CheckedSheets && sheet != written)
            continue;
        const Outcome outcome = outcomeOf(bytes, sheet);
        if (sheet == written) {
            if (!sameOutcome(outcome, tableOf(rows)))
                finding("the kit's sheet does not hold the rows written", QString::fromUtf8(when));
        } else if (sheet >= before.size() || !sameOutcome(outcome, before[sheet])) {
            finding("a sheet saved does not read as before",
                QString::fromUtf8(when) + QStringLiteral(": ") + expected[sheet]);
        }
    }
}

void exercise(const QByteArray& original)
{
    Workbook first;
    if (const auto error = errorOf([&] { first = readWorkbook(original); })) {
        if (error->isEmpty())
            finding("an error without a message");
        return;
    }
    // The sheets checked: the first few.
    QList<Outcome> before { first.table };
    for (int sheet = 1; sheet < std::min<qsizetype>(first.sheetNames.size(), CheckedSheets);
         ++sheet)
        before << outcomeOf(original, sheet);

    const Cells rows = pointsFrom(first.table);
    // The writer may refuse a workbook whose parts are not as a spreadsheet writes them.
    const Saving once = saved(original, rows, nullptr);
    if (once.bytes.isEmpty())
        return;
    checkSaved(once.bytes, first.sheetNames, before, once.plan, rows, "saved once");
    checkChangedParts(original, once.bytes, "saved once");
    std::optional<QString> unzipped = errorOf([&] { checkDescribingParts(original, once.bytes); });
    if (unzipped)
        finding("a saved workbook cannot be unpacked", *unzipped);

    // Saved again with other cells (the rows the other way round, without the heading): the
    // kit's own sheet is found again and replaced, never doubled.
    Cells other(rows.begin() + 1, rows.end());
    std::reverse(other.begin(), other.end());
    other << QList<WorkbookCell> { { WorkbookCell::Kind::Number, QStringLiteral("6") } };
    const Saving twice = saved(once.bytes, other, "a saved workbook cannot be saved again");
    if (!twice.plan.replaces || twice.plan.name != once.plan.name)
        finding("the kit's own sheet is not found again", twice.plan.name);
    QStringList namesOnce = first.sheetNames;
    if (!once.plan.replaces)
        namesOnce << once.plan.name;
    checkSaved(twice.bytes, namesOnce, before, twice.plan, other, "saved twice");
    checkChangedParts(once.bytes, twice.bytes, "saved twice");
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
