#include "XlsxWriter.h"

#include "CellAddress.h"
#include "DocumentProperties.h"
#include "Error.h"
#include "ZipArchive.h"
#include "ZipEditor.h"

#include <QXmlStreamReader>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString WorksheetType = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
const QString WorksheetContentType
    = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
const QString MainNamespace
    = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QStringList RelationshipNamespaces {
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
    QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships"),
};

[[noreturn]] void cannotAdd(const QString& why)
{
    throw Error(QStringLiteral("nie można dopisać arkusza do skoroszytu .xlsx: %1").arg(why));
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Office's escape for what XML cannot hold as it is: a carriage return or another control
// becomes "_xHHHH_", and a "_x" that is text "_x005F_x".
QString officeText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'_' && i + 1 < text.size() && text[i + 1] == u'x')
            out += QStringLiteral("_x005F_");
        else if (c.unicode() < 0x20 && c != u'\n' && c != u'\t')
            out += QStringLiteral("_x%1_").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        else
            out += c;
    }
    return escaped(out);
}

QString folderOf(const QString& part)
{
    return part.left(part.lastIndexOf(u'/') + 1);
}

QString resolve(const QString& folder, const QString& target)
{
    const QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    QStringList segments;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != u".") {
            segments << segment;
        }
    }
    return segments.join(u'/');
}

QString relationshipsPartOf(const QString& part)
{
    const QString folder = folderOf(part);
    return folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
}

// Where the end tag of the first element of that local name begins; -1 if none. The reader's
// offset is exact only at the end of a tag it has read (an empty element's end, which has no
// tag, may come after the reader looked ahead): the end tag is found back from its own end.
qsizetype endTagStart(const QString& text, QStringView element)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != element)
            continue;
        const qsizetype end = qsizetype(xml.characterOffset());
        const qsizetype start = text.lastIndexOf(u"</", end - 1);
        const QString tag = QStringLiteral("</") + xml.qualifiedName().toString();
        // <sheets/> has no end tag to put anything before.
        return start >= 0 && QStringView(text).mid(start).startsWith(tag) ? start : -1;
    }
    return -1;
}

struct Relationship
{
    QString id;
    QString type;
    QString target; // the part's name
};

QList<Relationship> relationshipsIn(const QString& text, const QString& folder)
{
    QList<Relationship> relationships;
    QXmlStreamReader xml(text);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Relationships")
            continue;
        if (xml.name() == u"Relationship")
            relationships << Relationship { xml.attributes().value("Id"_L1).toString(),
                xml.attributes().value("Type"_L1).toString(),
                resolve(folder, xml.attributes().value("Target"_L1).toString()) };
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        cannotAdd(
            QStringLiteral("część relacji nie jest poprawnym XML (%1)").arg(xml.errorString()));
    return relationships;
}

struct WorkbookSheets
{
    QString prefix; // of the main namespace, with its colon
    QString relationshipPrefix; // likewise
    QList<int> ids;
    QString relationshipOf(const QString& name) const;
    QList<std::pair<QString, QString>> named; // name, relationship id
    // Every relationship id the workbook names, also one its relationships lack (a damaged
    // sheet's): a new relationship of that id would give that sheet the new cells.
    QStringList referenced;
};

QString WorkbookSheets::relationshipOf(const QString& name) const
{
    for (const auto& [sheet, relationship] : named) {
        if (sheet.compare(name, Qt::CaseInsensitive) == 0)
            return relationship;
    }
    return QString();
}

WorkbookSheets sheetsIn(const QString& text)
{
    WorkbookSheets sheets;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamNamespaceDeclaration& declaration : xml.namespaceDeclarations()) {
            if (RelationshipNamespaces.contains(declaration.namespaceUri().toString())
                && sheets.relationshipPrefix.isEmpty())
                sheets.relationshipPrefix = declaration.prefix().toString() + u':';
        }
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (RelationshipNamespaces.contains(attribute.namespaceUri().toString()))
                sheets.referenced << attribute.value().toString();
        }
        if (xml.name() == u"sheets") {
            const QStringView qualified = xml.qualifiedName();
            sheets.prefix = qualified.left(qualified.size() - 6).toString();
        } else if (xml.name() == u"sheet") {
            QString relationship;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == u"id"
                    && RelationshipNamespaces.contains(attribute.namespaceUri().toString()))
                    relationship = attribute.value().toString();
            }
            sheets.named << std::pair(xml.attributes().value("name"_L1).toString(), relationship);
            sheets.ids << xml.attributes().value("sheetId"_L1).toInt();
        }
    }
    if (xml.hasError())
        cannotAdd(
            QStringLiteral("xl/workbook.xml nie jest poprawnym XML (%1)").arg(xml.errorString()));
    if (sheets.relationshipPrefix.isEmpty())
        cannotAdd(QStringLiteral("skoroszyt nie deklaruje przestrzeni nazw relacji"));
    return sheets;
}

QByteArray worksheetXml(const QList<QList<WorkbookCell>>& rows)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<worksheet xmlns=\"%1\"><sheetData>")
                      .arg(MainNamespace);
    for (int row = 0; row < rows.size(); ++row) {
        xml += QStringLiteral("<row r=\"%1\">").arg(row + 1);
        for (int column = 0; column < rows[row].size(); ++column) {
            const WorkbookCell& cell = rows[row][column];
            const QString place = CellAddress { row, column }.name();
            if (cell.kind == WorkbookCell::Kind::Number)
                xml += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(place, cell.value);
            else if (!cell.isEmpty())
                xml += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2"
                                      "</t></is></c>")
                           .arg(place, officeText(cell.value));
        }
        xml += QStringLiteral("</row>");
    }
    return (xml + QStringLiteral("</sheetData></worksheet>")).toUtf8();
}

QString insertedAt(
    const QString& text, QStringView element, const QString& what, const QString& part)
{
    const qsizetype at = endTagStart(text, element);
    if (at < 0)
        cannotAdd(QStringLiteral("w %1 nie ma elementu %2").arg(part, element.toString()));
    return text.left(at) + what + text.mid(at);
}

// A name not yet taken: the first of base1, base2, ... that `taken` says is free.
template <typename Taken> QString freeName(const QString& base, const QString& suffix, Taken taken)
{
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number) + suffix;
        if (!taken(name))
            return name;
    }
}

// The names of the workbook's worksheets in the order of its tabs: every sheet but those whose
// relationship says they are of another kind (a chart sheet, a dialog).
QStringList worksheetNames(const WorkbookSheets& sheets, const QList<Relationship>& relationships)
{
    QStringList names;
    for (const auto& sheet : sheets.named) {
        const auto relationship = std::find_if(relationships.begin(), relationships.end(),
            [&](const Relationship& each) { return each.id == sheet.second; });
        if (relationship == relationships.end() || relationship->type.endsWith(u"/worksheet"))
            names << sheet.first;
    }
    return names;
}

// docProps/app.xml, where the package has it, listing the worksheets as they are now.
void listWorksheets(const ZipArchive& zip, ZipEditor& editor, const QString& part,
    const QStringList& before, const QStringList& now)
{
    if (part.isEmpty() || !zip.contains(part))
        return;
    const QByteArray properties = zip.read(part);
    const QByteArray listing = appPropertiesListing(properties, before, now);
    if (listing != properties)
        editor.put(part, listing);
}

} // namespace

void putXlsxSheet(const ZipArchive& zip, ZipEditor& editor, const QString& sheetName,
    const QList<QList<WorkbookCell>>& rows)
{
    const QByteArray worksheet = worksheetXml(rows);
    QString workbookPart, propertiesPart;
    for (const Relationship& relationship :
        relationshipsIn(QString::fromUtf8(zip.read(QStringLiteral("_rels/.rels"))), QString())) {
        if (relationship.type.endsWith(u"/officeDocument"))
            workbookPart = relationship.target;
        else if (relationship.type.endsWith(u"/extended-properties"))
            propertiesPart = relationship.target;
    }
    if (workbookPart.isEmpty())
        cannotAdd(QStringLiteral("pakiet nie wskazuje części skoroszytu"));
    const QString relationshipsPart = relationshipsPartOf(workbookPart);
    const QString workbookText = QString::fromUtf8(zip.read(workbookPart));
    const QString relationshipsText = QString::fromUtf8(zip.read(relationshipsPart));
    const QList<Relationship> relationships
        = relationshipsIn(relationshipsText, folderOf(workbookPart));
    const WorkbookSheets sheets = sheetsIn(workbookText);

    // A sheet of that name is there already: its worksheet gets the new cells.
    const QStringList worksheets = worksheetNames(sheets, relationships);
    if (const QString id = sheets.relationshipOf(sheetName); !id.isEmpty()) {
        for (const Relationship& relationship : relationships) {
            if (relationship.id == id) {
                editor.put(relationship.target, worksheet);
                listWorksheets(zip, editor, propertiesPart, worksheets, worksheets);
                return;
            }
        }
        cannotAdd(QStringLiteral("arkusz „%1” nie ma swojej części").arg(sheetName));
    }

    const QString folder = folderOf(workbookPart);
    // Neither a part nor an id that anything points at already, even where that is missing.
    const QString target = freeName(
        QStringLiteral("worksheets/sheet"), QStringLiteral(".xml"), [&](const QString& name) {
            return zip.contains(folder + name)
                || std::any_of(relationships.begin(), relationships.end(),
                    [&](const Relationship& relationship) {
                        return relationship.target.compare(folder + name, Qt::CaseInsensitive) == 0;
                    });
        });
    const QString id = freeName(QStringLiteral("rId"), QString(), [&](const QString& name) {
        return sheets.referenced.contains(name)
            || std::any_of(relationships.begin(), relationships.end(),
                [&](const Relationship& relationship) { return relationship.id == name; });
    });
    const int sheetId
        = sheets.ids.isEmpty() ? 1 : *std::max_element(sheets.ids.begin(), sheets.ids.end()) + 1;

    editor.put(folder + target, worksheet);
    editor.put(workbookPart,
        insertedAt(workbookText, u"sheets",
            QStringLiteral("<%1sheet name=\"%2\" sheetId=\"%3\" %4id=\"%5\"/>")
                .arg(sheets.prefix, escaped(sheetName))
                .arg(sheetId)
                .arg(sheets.relationshipPrefix, id),
            workbookPart)
            .toUtf8());
    editor.put(relationshipsPart,
        insertedAt(relationshipsText, u"Relationships",
            QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                .arg(id, WorksheetType, target),
            relationshipsPart)
            .toUtf8());
    listWorksheets(zip, editor, propertiesPart, worksheets, worksheets + QStringList { sheetName });
    const QString typesPart = QStringLiteral("[Content_Types].xml");
    editor.put(typesPart,
        insertedAt(QString::fromUtf8(zip.read(typesPart)), u"Types",
            QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                .arg(folder + target, WorksheetContentType),
            typesPart)
            .toUtf8());
}
