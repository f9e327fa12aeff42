#include "OdsWriter.h"

#include "Error.h"
#include "WorkbookLimits.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace {

const QString OfficeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TableNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

[[noreturn]] void notASpreadsheet(const QString& why)
{
    throw Error(QStringLiteral("nie można dopisać arkusza do skoroszytu .ods: %1").arg(why));
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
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
                xml += escaped(QString(line[i++]));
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

// Where the new sheet goes in the text of content.xml, and the prefixes the file uses.
struct Place
{
    qsizetype from = -1; // the sheet replaced: [from, to); else from == to, where it goes
    qsizetype to = -1;
    QString office, table, text;
    QString name; // of the sheet replaced: it keeps its own spelling
    int sheets = 0; // in the spreadsheet as it was
    qint64 replacedCells = 0; // that hold something, in the sheet replaced
};

// A repetition, within the spreadsheet's grid.
qint64 repeatsOf(const QXmlStreamReader& xml, const QString& attribute, qint64 limit)
{
    bool number = false;
    const qint64 repeats = xml.attributes().value(TableNamespace, attribute).toLongLong(&number);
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

Place placeIn(const QString& content, const QString& sheetName)
{
    QXmlStreamReader xml(content);
    Place place;
    int depth = 0;
    int spreadsheetDepth = -1;
    qsizetype sheetStart = -1;
    bool replacing = false;
    qint64 rowRepeats = 1, cells = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const qsizetype tokenEnd = qsizetype(xml.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                place.office = prefixOf(xml.namespaceDeclarations(), OfficeNamespace);
                place.table = prefixOf(xml.namespaceDeclarations(), TableNamespace);
                place.text = prefixOf(xml.namespaceDeclarations(), TextNamespace);
            }
            if (xml.namespaceUri() == OfficeNamespace && xml.name() == u"spreadsheet")
                spreadsheetDepth = depth;
            if (spreadsheetDepth > 0 && depth == spreadsheetDepth + 1
                && xml.namespaceUri() == TableNamespace && xml.name() == u"table") {
                // The offset is exact at the end of a tag read; no '<' stands inside a tag.
                sheetStart = content.lastIndexOf(u'<', tokenEnd - 1);
                ++place.sheets;
                const QStringView name
                    = xml.attributes().value(TableNamespace, QStringLiteral("name"));
                replacing = name.compare(sheetName, Qt::CaseInsensitive) == 0;
                if (replacing)
                    place.name = name.toString();
                cells = 0;
            }
            // The cells of the sheet replaced that hold a value, as a spreadsheet counts them.
            if (replacing && xml.namespaceUri() == TableNamespace) {
                if (xml.name() == u"table-row")
                    rowRepeats = repeatsOf(
                        xml, QStringLiteral("number-rows-repeated"), WorkbookLimits::Rows);
                else if ((xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")
                    && xml.attributes().hasAttribute(OfficeNamespace, QStringLiteral("value-type")))
                    cells += rowRepeats
                        * repeatsOf(xml, QStringLiteral("number-columns-repeated"),
                            WorkbookLimits::Columns);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (spreadsheetDepth > 0 && depth == spreadsheetDepth + 1
                && xml.namespaceUri() == TableNamespace && xml.name() == u"table") {
                if (replacing) {
                    place.from = sheetStart;
                    place.to = tokenEnd;
                    place.replacedCells = cells;
                    replacing = false;
                } else if (place.from < 0 || place.from == place.to) {
                    place.from = place.to = tokenEnd;
                }
            }
            if (depth == spreadsheetDepth)
                spreadsheetDepth = -2; // seen whole
            --depth;
        }
    }
    if (xml.hasError())
        notASpreadsheet(
            QStringLiteral("content.xml nie jest poprawnym XML (%1)").arg(xml.errorString()));
    if (spreadsheetDepth != -2 || place.from < 0)
        notASpreadsheet(QStringLiteral("content.xml nie ma arkuszy"));
    if (place.office.isEmpty() || place.table.isEmpty() || place.text.isEmpty())
        notASpreadsheet(QStringLiteral("content.xml nie deklaruje przestrzeni nazw arkusza"));
    return place;
}

QString sheetXml(
    const Place& place, const QString& sheetName, const QList<QList<WorkbookCell>>& rows)
{
    const QString office = place.office + u':';
    const QString table = place.table + u':';
    const QString text = place.text + u':';
    qsizetype columns = 1;
    for (const QList<WorkbookCell>& row : rows)
        columns = std::max(columns, row.size());
    QString xml = QStringLiteral(
        "<%1table %1name=\"%2\"><%1table-column %1number-columns-repeated=\"%3\"/>")
                      .arg(table, escaped(sheetName))
                      .arg(columns);
    for (const QList<WorkbookCell>& row : rows) {
        xml += u'<' + table + QStringLiteral("table-row>");
        for (const WorkbookCell& cell : row) {
            if (cell.kind == WorkbookCell::Kind::Number)
                xml += QStringLiteral("<%1table-cell %2value-type=\"float\" "
                                      "%2value=\"%3\"><%4p>%3</%4p></%1table-cell>")
                           .arg(table, office, cell.value, text);
            else if (cell.isEmpty())
                xml += QStringLiteral("<%1table-cell/>").arg(table);
            else
                xml += QStringLiteral("<%1table-cell %2value-type=\"string\">%3</%1table-cell>")
                           .arg(table, office, paragraphs(cell.value, text));
        }
        xml += QStringLiteral("</%1table-row>").arg(table);
    }
    return xml + QStringLiteral("</%1table>").arg(table);
}

} // namespace

OdsContent odsContentWithSheet(
    const QByteArray& content, const QString& sheetName, const QList<QList<WorkbookCell>>& rows)
{
    // Decoded and encoded again, the text outside the new sheet is the same bytes.
    const QString text = QString::fromUtf8(content);
    const Place place = placeIn(text, sheetName);
    const QString name = place.name.isEmpty() ? sheetName : place.name;
    qint64 written = 0;
    for (const QList<WorkbookCell>& row : rows)
        written += std::count_if(
            row.begin(), row.end(), [](const WorkbookCell& cell) { return !cell.isEmpty(); });
    return { (text.left(place.from) + sheetXml(place, name, rows) + text.mid(place.to)).toUtf8(),
        place.name.isEmpty() ? place.sheets + 1 : place.sheets, written - place.replacedCells };
}
