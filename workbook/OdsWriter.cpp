#include "OdsWriter.h"

#include "OdfNamespaces.h"
#include "OdsCellStyles.h"
#include "SheetNaming.h"
#include "WorkbookLimits.h"
#include "XmlEdit.h"
#include "XmlText.h"
#include "ZipArchive.h"
#include "ZipEditor.h"
#include "core/Error.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace {

// Every signature of a signed .ods: of the document, and of its macros.
const QStringList SignatureParts { QStringLiteral("META-INF/documentsignatures.xml"),
    QStringLiteral("META-INF/macrosignatures.xml") };

[[noreturn]] void notASpreadsheet(const QString& why)
{
    throw Error(QStringLiteral("nie można dopisać arkusza do skoroszytu .ods: %1").arg(why));
}

// A text as paragraphs of ODF text: a line end starts a paragraph, blanks after the first of a
// run are written as <text:s/> and a tab as <text:tab/>, which ODF does not collapse (a tab
// written as it is reads as a blank).
QString paragraphs(const QString& value, const QString& text)
{
    QString xml;
    for (const QString& line :
        QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        xml += u'<' + text + QStringLiteral("p>");
        for (qsizetype i = 0; i < line.size();) {
            if (line[i] == u'\t') {
                xml += QStringLiteral("<%1tab/>").arg(text);
                ++i;
                continue;
            }
            if (line[i] != u' ') {
                xml += xmlEscaped(QString(line[i++]));
                continue;
            }
            qsizetype run = 0;
            while (i + run < line.size() && line[i + run] == u' ')
                ++run;
            // A blank that begins the paragraph is collapsed too.
            const bool first = i > 0;
            if (first)
                xml += u' ';
            if (run > (first ? 1 : 0))
                xml += QStringLiteral("<%1s %1c=\"%2\"/>").arg(text).arg(run - (first ? 1 : 0));
            i += run;
        }
        xml += QStringLiteral("</%1p>").arg(text);
    }
    return xml;
}

// A repetition, within the spreadsheet's grid.
qint64 repeatsOf(const QXmlStreamReader& xml, const QString& attribute, qint64 limit)
{
    bool number = false;
    const qint64 repeats
        = xml.attributes().value(OdfNamespace::Table, attribute).toLongLong(&number);
    return number && repeats > 0 ? std::min(repeats, limit) : 1;
}

QString prefixOf(const QXmlStreamNamespaceDeclarations& declarations, const QString& uri)
{
    for (const QXmlStreamNamespaceDeclaration& declaration : declarations) {
        if (declaration.namespaceUri() == uri)
            return declaration.prefix().toString();
    }
    return QString();
}

// One sheet of the spreadsheet as the text of content.xml holds it.
struct OdsSheet
{
    QString name;
    qsizetype from = -1; // [from, to) of its <table:table>
    qsizetype to = -1;
    QString style;
    bool valuesOnly = true; // nothing but cells with values: no formula, comment, drawing
    qint64 cells = 0; // that hold something, as a spreadsheet counts them
};

// The spreadsheet in the text of content.xml, and the prefixes the file uses.
struct Spreadsheet
{
    QString office, table, text;
    QList<OdsSheet> sheets;
    QStringList hiddenStyles; // table styles that hide their sheet
    QStringList names; // of the named ranges and expressions
    QStringList marked; // sheets the kit's marks refer to
    QStringList databaseSheets; // sheets a database range (a table) lies on
    ElementSpan namedExpressions; // the spreadsheet's list of names, if it has one
    bool structureProtected = false;
    qsizetype end = -1; // of the last sheet
};

// What a sheet the kit wrote holds, and what a spreadsheet adds to every sheet it saves (an
// empty list of forms).
bool isValuesOnly(const QXmlStreamReader& xml)
{
    static const QStringList table { QStringLiteral("table-column"),
        QStringLiteral("table-columns"), QStringLiteral("table-header-columns"),
        QStringLiteral("table-column-group"), QStringLiteral("table-row"),
        QStringLiteral("table-rows"), QStringLiteral("table-header-rows"),
        QStringLiteral("table-row-group"), QStringLiteral("table-cell"),
        QStringLiteral("covered-table-cell") };
    static const QStringList text { QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("tab"),
        QStringLiteral("line-break"), QStringLiteral("span") };
    const QString name = xml.name().toString();
    if (xml.namespaceUri() == OdfNamespace::Table)
        return table.contains(name)
            && !xml.attributes().hasAttribute(OdfNamespace::Table, QStringLiteral("formula"));
    if (xml.namespaceUri() == OdfNamespace::Text)
        return text.contains(name);
    return xml.namespaceUri() == OdfNamespace::Office && name == u"forms";
}

Spreadsheet spreadsheetIn(const QString& content)
{
    QXmlStreamReader xml(content);
    Spreadsheet spreadsheet;
    int depth = 0;
    int spreadsheetDepth = -1;
    int sheetDepth = -1;
    int formsDepth = -1;
    // The table style being read: as the reader, only a style of the automatic styles counts.
    QString style;
    int automaticStylesDepth = -1;
    int styleDepth = -1;
    qint64 rowRepeats = 1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The offset is exact at the end of a tag read; no '<' stands inside a tag.
        const qsizetype tokenEnd = qsizetype(xml.characterOffset());
        if (token == QXmlStreamReader::EndElement) {
            if (depth == sheetDepth) {
                spreadsheet.sheets.last().to = tokenEnd;
                spreadsheet.end = tokenEnd;
                sheetDepth = -1;
            }
            if (depth == formsDepth)
                formsDepth = -1;
            if (depth == styleDepth)
                styleDepth = -1;
            if (depth == automaticStylesDepth)
                automaticStylesDepth = -1;
            if (depth == spreadsheetDepth + 1 && xml.name() == u"named-expressions"
                && xml.namespaceUri() == OdfNamespace::Table)
                spreadsheet.namedExpressions.to = tokenEnd;
            if (depth == spreadsheetDepth)
                spreadsheetDepth = -2; // seen whole
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (depth == 1) {
            spreadsheet.office = prefixOf(xml.namespaceDeclarations(), OdfNamespace::Office);
            spreadsheet.table = prefixOf(xml.namespaceDeclarations(), OdfNamespace::Table);
            spreadsheet.text = prefixOf(xml.namespaceDeclarations(), OdfNamespace::Text);
        }
        if (depth == 2 && xml.namespaceUri() == OdfNamespace::Office
            && xml.name() == u"automatic-styles")
            automaticStylesDepth = depth;
        else if (automaticStylesDepth > 0 && depth == automaticStylesDepth + 1
            && xml.namespaceUri() == OdfNamespace::Style && xml.name() == u"style"
            && attributes.value(OdfNamespace::Style, QStringLiteral("family")) == u"table") {
            style = attributes.value(OdfNamespace::Style, QStringLiteral("name")).toString();
            styleDepth = depth;
        } else if (styleDepth > 0 && depth == styleDepth + 1
            && xml.namespaceUri() == OdfNamespace::Style && xml.name() == u"table-properties"
            && attributes.value(OdfNamespace::Table, QStringLiteral("display")) == u"false")
            spreadsheet.hiddenStyles << style;
        if (xml.namespaceUri() == OdfNamespace::Office && xml.name() == u"spreadsheet") {
            spreadsheetDepth = depth;
            spreadsheet.structureProtected
                = attributes.value(OdfNamespace::Table, QStringLiteral("structure-protected"))
                == u"true";
            continue;
        }
        if (spreadsheetDepth <= 0)
            continue;
        if (sheetDepth > 0) {
            OdsSheet& sheet = spreadsheet.sheets.last();
            // An empty list of forms is what a save adds; a form in it is the teacher's.
            if (formsDepth > 0 || !isValuesOnly(xml))
                sheet.valuesOnly = false;
            if (xml.namespaceUri() == OdfNamespace::Office && xml.name() == u"forms")
                formsDepth = depth;
            if (xml.name() == u"table-row")
                rowRepeats
                    = repeatsOf(xml, QStringLiteral("number-rows-repeated"), WorkbookLimits::Rows);
            else if ((xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")
                && attributes.hasAttribute(OdfNamespace::Office, QStringLiteral("value-type")))
                sheet.cells += rowRepeats
                    * repeatsOf(
                        xml, QStringLiteral("number-columns-repeated"), WorkbookLimits::Columns);
            continue;
        }
        if (xml.namespaceUri() != OdfNamespace::Table)
            continue;
        if (depth == spreadsheetDepth + 1 && xml.name() == u"table") {
            OdsSheet sheet;
            sheet.from = content.lastIndexOf(u'<', tokenEnd - 1);
            sheet.name = attributes.value(OdfNamespace::Table, QStringLiteral("name")).toString();
            sheet.style
                = attributes.value(OdfNamespace::Table, QStringLiteral("style-name")).toString();
            spreadsheet.sheets << sheet;
            sheetDepth = depth;
            rowRepeats = 1;
        } else if (depth == spreadsheetDepth + 1 && xml.name() == u"named-expressions") {
            spreadsheet.namedExpressions.from = content.lastIndexOf(u'<', tokenEnd - 1);
            spreadsheet.namedExpressions.empty
                = QStringView(content).left(tokenEnd).endsWith(u"/>");
        } else if (xml.name() == u"named-range" || xml.name() == u"named-expression") {
            const QString name
                = attributes.value(OdfNamespace::Table, QStringLiteral("name")).toString();
            spreadsheet.names << name;
            if (isMarkName(name) && xml.name() == u"named-range")
                spreadsheet.marked << sheetOfOdsReference(
                    attributes.value(OdfNamespace::Table, QStringLiteral("cell-range-address"))
                        .toString());
        } else if (xml.name() == u"database-range") {
            spreadsheet.databaseSheets << sheetOfOdsReference(
                attributes.value(OdfNamespace::Table, QStringLiteral("target-range-address"))
                    .toString());
        }
    }
    if (xml.hasError())
        notASpreadsheet(
            QStringLiteral("content.xml nie jest poprawnym XML (%1)").arg(xml.errorString()));
    if (spreadsheetDepth != -2 || spreadsheet.sheets.isEmpty())
        notASpreadsheet(QStringLiteral("content.xml nie ma arkuszy"));
    if (spreadsheet.office.isEmpty() || spreadsheet.table.isEmpty() || spreadsheet.text.isEmpty())
        notASpreadsheet(QStringLiteral("content.xml nie deklaruje przestrzeni nazw arkusza"));
    return spreadsheet;
}

bool isReplaceable(const Spreadsheet& spreadsheet, int index, int scoredSheet)
{
    const OdsSheet& sheet = spreadsheet.sheets[index];
    return index != scoredSheet && sheet.valuesOnly
        && spreadsheet.marked.contains(sheet.name, Qt::CaseInsensitive)
        && !spreadsheet.databaseSheets.contains(sheet.name, Qt::CaseInsensitive)
        && !spreadsheet.hiddenStyles.contains(sheet.style);
}

SheetPlace placeIn(const Spreadsheet& spreadsheet, const QString& sheetName, int scoredSheet)
{
    QList<ExistingSheet> existing;
    for (int index = 0; index < spreadsheet.sheets.size(); ++index)
        existing << ExistingSheet { spreadsheet.sheets[index].name,
            isReplaceable(spreadsheet, index, scoredSheet) };
    return placeFor(sheetName, existing);
}

// The kit's mark for the sheet: a named range of its first cell, in the spreadsheet's list of
// names, which follows its sheets.
QString markXml(const Spreadsheet& spreadsheet, const QString& sheet)
{
    const QString reference = xmlEscaped(odsReference(sheet));
    return QStringLiteral("<%1named-range %1name=\"%2\" %1base-cell-address=\"%3\" "
                          "%1cell-range-address=\"%3\"/>")
        .arg(spreadsheet.table + u':', freeMarkName(spreadsheet.names), reference);
}

// Formatted as `format` says where the styles are given (else plain): each column of its own
// style, the header's cells bold, the points columns' cells filled, empty ones too.
QString sheetXml(const Spreadsheet& place, const QString& sheetName,
    const QList<QList<WorkbookCell>>& rows, const SheetFormat& format,
    const std::optional<OdsCellStyles>& styles)
{
    const QString office = place.office + u':';
    const QString table = place.table + u':';
    const QString text = place.text + u':';
    qsizetype columns = 1;
    for (const QList<WorkbookCell>& row : rows)
        columns = std::max(columns, row.size());
    QString xml = QStringLiteral("<%1table %1name=\"%2\">").arg(table, xmlEscaped(sheetName));
    if (!styles) {
        xml += QStringLiteral("<%1table-column %1number-columns-repeated=\"%2\"/>")
                   .arg(table)
                   .arg(columns);
    } else {
        for (int column = 0; column < styles->columns.size(); ++column)
            xml += QStringLiteral("<%1table-column %1style-name=\"%2\"%3/>")
                       .arg(table, styles->columns[column],
                           format.pointsColumns.contains(column)
                               ? QStringLiteral(" %1default-cell-style-name=\"%2\"")
                                     .arg(table, styles->points)
                               : QString());
    }
    const int header = headerRowOf(rows);
    for (int row = 0; row < rows.size(); ++row) {
        xml += u'<' + table + QStringLiteral("table-row>");
        for (int column = 0; column < rows[row].size(); ++column) {
            const WorkbookCell& cell = rows[row][column];
            QString style;
            if (styles) {
                const bool points = format.pointsColumns.contains(column);
                const QString name = row == header
                    ? (points ? styles->pointsHeader : styles->header)
                    : (points ? styles->points : QString());
                if (!name.isEmpty())
                    style = QStringLiteral(" %1style-name=\"%2\"").arg(table, name);
            }
            if (cell.kind == WorkbookCell::Kind::Number)
                xml += QStringLiteral("<%1table-cell%5 %2value-type=\"float\" "
                                      "%2value=\"%3\"><%4p>%3</%4p></%1table-cell>")
                           .arg(table, office, cell.value, text, style);
            else if (cell.isEmpty())
                xml += QStringLiteral("<%1table-cell%2/>").arg(table, style);
            else
                xml += QStringLiteral("<%1table-cell%4 %2value-type=\"string\">%3</%1table-cell>")
                           .arg(table, office, paragraphs(cell.value, text), style);
        }
        xml += QStringLiteral("</%1table-row>").arg(table);
    }
    return xml + QStringLiteral("</%1table>").arg(table);
}

} // namespace

SheetPlan planOdsSheet(
    const ZipArchive& zip, const ZipEditor&, const QString& sheetName, int scoredSheet)
{
    const Spreadsheet spreadsheet
        = spreadsheetIn(QString::fromUtf8(zip.read(QStringLiteral("content.xml"))));
    const SheetPlace place = placeIn(spreadsheet, sheetName, scoredSheet);
    SheetPlan plan;
    plan.name = place.name;
    plan.replaces = place.replaced >= 0;
    plan.structureProtected = spreadsheet.structureProtected;
    plan.signatureDropped = std::any_of(SignatureParts.begin(), SignatureParts.end(),
        [&](const QString& part) { return zip.contains(part); });
    return plan;
}

OdsContent odsContentWithSheet(const QByteArray& content, const QString& sheetName, int scoredSheet,
    const QList<QList<WorkbookCell>>& rows, const SheetFormat& format)
{
    // Decoded and encoded again, the text outside the new sheet keeps every character; only a
    // byte-order mark before the XML, which decoding drops, is not written again (XML in UTF-8
    // needs none).
    const QString text = QString::fromUtf8(content);
    const Spreadsheet spreadsheet = spreadsheetIn(text);
    const SheetPlace place = placeIn(spreadsheet, sheetName, scoredSheet);
    qint64 written = 0;
    for (const QList<WorkbookCell>& row : rows)
        written += std::count_if(
            row.begin(), row.end(), [](const WorkbookCell& cell) { return !cell.isEmpty(); });
    const QList<double> widths = columnWidthsOf(rows);
    // The styles go before the spreadsheet, so they are added last, when no place found in the
    // spreadsheet is needed any more.
    const std::optional<OdsCellStyles> styles = withKitStyles(text, widths);
    const QString sheet = sheetXml(spreadsheet, place.name, rows, format, styles);
    const auto styled = [&](const QString& edited) {
        const std::optional<OdsCellStyles> added = withKitStyles(edited, widths);
        return (added ? added->content : edited).toUtf8();
    };
    const int sheetCount = int(spreadsheet.sheets.size());
    if (place.replaced >= 0) {
        const OdsSheet& old = spreadsheet.sheets[place.replaced];
        return { styled(text.left(old.from) + sheet + text.mid(old.to)), sheetCount,
            written - old.cells, place.name };
    }
    // The list of names comes after the sheets: the mark goes in there, or in a list of its own
    // right after the new sheet. Of two edits, the later in the text is made first, so that
    // the other's place is still where it was found.
    const QString mark = markXml(spreadsheet, place.name);
    const ElementSpan names = spreadsheet.namedExpressions;
    const qsizetype end = spreadsheet.end;
    QString edited = text;
    if (names.from < 0) {
        edited.insert(end,
            sheet
                + QStringLiteral("<%1named-expressions>%2</%1named-expressions>")
                      .arg(spreadsheet.table + u':', mark));
    } else if (names.from >= end) {
        edited = withContentAppended(edited, names, mark);
        edited.insert(end, sheet);
    } else {
        edited.insert(end, sheet);
        edited = withContentAppended(edited, names, mark);
    }
    return { styled(edited), sheetCount + 1, written, place.name };
}

void dropOdsSignatures(const ZipArchive& zip, ZipEditor& editor)
{
    bool dropped = false;
    for (const QString& part : SignatureParts) {
        if (zip.contains(part)) {
            editor.remove(part);
            dropped = true;
        }
    }
    const QString manifestPart = QStringLiteral("META-INF/manifest.xml");
    if (!dropped || !zip.contains(manifestPart))
        return;
    const QString manifest = QString::fromUtf8(zip.read(manifestPart));
    bool ok = false;
    const QList<ElementSpan> entries = elementSpans(
        manifest,
        [](const QXmlStreamReader& xml) {
            return xml.name() == u"file-entry"
                && SignatureParts.contains(
                    xml.attributes()
                        .value(OdfNamespace::Manifest, QStringLiteral("full-path"))
                        .toString(),
                    Qt::CaseInsensitive);
        },
        &ok);
    if (!ok)
        throw Error(QStringLiteral("nie można zapisać skoroszytu .ods: META-INF/manifest.xml "
                                   "nie jest poprawnym XML"));
    if (!entries.isEmpty())
        editor.put(manifestPart, withoutSpans(manifest, entries).toUtf8());
}
