#include "XlsxWriter.h"

#include "CellAddress.h"
#include "PackageRelationships.h"
#include "SheetFormat.h"
#include "SheetNaming.h"
#include "XlsxAppProperties.h"
#include "XlsxCellFormats.h"
#include "XmlEdit.h"
#include "XmlText.h"
#include "ZipArchive.h"
#include "ZipEditor.h"
#include "core/Error.h"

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
[[noreturn]] void cannotAdd(const QString& why)
{
    throw Error(QStringLiteral("nie można dopisać arkusza do skoroszytu .xlsx: %1").arg(why));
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
    return xmlEscaped(out);
}

// The relationships of a part, where it has any; a part named in the package's list but
// missing from the zip has none either.
QList<PackageRelationship> relationshipsOf(const ZipArchive& zip, const QString& part)
{
    const QString name = relationshipsPartOf(part);
    return zip.contains(name) ? relationshipsIn(zip.read(name), name)
                              : QList<PackageRelationship>();
}

// The frozen rows down to the header, with the view scrolled to the top.
QString sheetViewXml(int header)
{
    if (header < 0)
        return QString();
    const QString below = CellAddress { header + 1, 0 }.name();
    return QStringLiteral("<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"%1\" "
                          "topLeftCell=\"%2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                          "<selection pane=\"bottomLeft\" activeCell=\"%2\" sqref=\"%2\"/>"
                          "</sheetView></sheetViews>")
        .arg(header + 1)
        .arg(below);
}

// Each column's width, and the points columns' fill for their cells that hold nothing.
QString columnsXml(const QList<QList<WorkbookCell>>& rows, const SheetFormat& format,
    const std::optional<XlsxCellFormats>& formats)
{
    const QList<double> widths = columnWidthsOf(rows);
    if (widths.isEmpty())
        return QString();
    QString xml = QStringLiteral("<cols>");
    for (int column = 0; column < widths.size(); ++column) {
        const bool points = formats && format.pointsColumns.contains(column);
        xml += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"%3/>")
                   .arg(column + 1)
                   .arg(QString::number(widths[column], 'f', 1))
                   .arg(points ? QStringLiteral(" style=\"%1\"").arg(formats->points) : QString());
    }
    return xml + QStringLiteral("</cols>");
}

// The cell format of a cell: the header's bold, the points columns' fill; 0 is the workbook's
// default.
int formatOf(int row, int column, int header, const SheetFormat& format,
    const std::optional<XlsxCellFormats>& formats)
{
    if (!formats)
        return 0;
    const bool points = format.pointsColumns.contains(column);
    if (row == header)
        return points ? formats->pointsHeader : formats->header;
    return points ? formats->points : 0;
}

QByteArray worksheetXml(const QList<QList<WorkbookCell>>& rows, const SheetFormat& format,
    const std::optional<XlsxCellFormats>& formats)
{
    const int header = headerRowOf(rows);
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<worksheet xmlns=\"%1\">")
                      .arg(MainNamespace)
        + sheetViewXml(header) + columnsXml(rows, format, formats) + QStringLiteral("<sheetData>");
    for (int row = 0; row < rows.size(); ++row) {
        xml += QStringLiteral("<row r=\"%1\">").arg(row + 1);
        for (int column = 0; column < rows[row].size(); ++column) {
            const WorkbookCell& cell = rows[row][column];
            const QString place = CellAddress { row, column }.name();
            const int style = formatOf(row, column, header, format, formats);
            const QString s = style > 0 ? QStringLiteral(" s=\"%1\"").arg(style) : QString();
            if (cell.kind == WorkbookCell::Kind::Number)
                xml += QStringLiteral("<c r=\"%1\"%2><v>%3</v></c>").arg(place, s, cell.value);
            else if (!cell.isEmpty())
                xml += QStringLiteral("<c r=\"%1\"%2 t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                      "%3</t></is></c>")
                           .arg(place, s, officeText(cell.value));
            else if (style > 0)
                xml += QStringLiteral("<c r=\"%1\"%2/>").arg(place, s);
        }
        xml += QStringLiteral("</row>");
    }
    return (xml + QStringLiteral("</sheetData></worksheet>")).toUtf8();
}

// The text with `what` put last inside the first element of that local name.
QString insertedAt(
    const QString& text, QStringView element, const QString& what, const QString& part)
{
    bool ok = false;
    const QList<ElementSpan> spans = elementSpans(
        text, [&](const QXmlStreamReader& xml) { return xml.name() == element; }, &ok);
    if (spans.isEmpty())
        cannotAdd(QStringLiteral("w %1 nie ma elementu %2").arg(part, element.toString()));
    return withContentAppended(text, spans.first(), what);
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

struct Sheet
{
    QString name;
    int sheetId = 0;
    QString relationship;
    bool hidden = false;
};

struct DefinedName
{
    QString name;
    QString reference;
};

struct WorkbookSheets
{
    QString prefix; // of the main namespace at <sheets>, with its colon
    // Of the relationships namespace where it is in scope at <sheets>, with its colon; empty
    // where <sheets> has none in scope (openpyxl declares it on each <sheet>).
    QString relationshipPrefix;
    QString relationshipNamespace = relationshipNamespaces().first();
    QList<Sheet> sheets;
    QList<DefinedName> definedNames;
    bool structureProtected = false;
    // Every relationship id the workbook names, also one its relationships lack (a damaged
    // sheet's): a new relationship of that id would give that sheet the new cells.
    QStringList referenced;
};

using Scope = QList<QXmlStreamNamespaceDeclarations>;

// The prefix bound to a relationships namespace in that scope, the innermost binding winning.
QString relationshipPrefixIn(const Scope& scope)
{
    QStringList bound;
    for (auto level = scope.rbegin(); level != scope.rend(); ++level) {
        for (const QXmlStreamNamespaceDeclaration& declaration : *level) {
            const QString prefix = declaration.prefix().toString();
            if (bound.contains(prefix))
                continue;
            bound << prefix;
            if (!prefix.isEmpty() && isRelationshipNamespace(declaration.namespaceUri()))
                return prefix + u':';
        }
    }
    return QString();
}

bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

WorkbookSheets sheetsIn(const QString& text)
{
    WorkbookSheets sheets;
    QXmlStreamReader xml(text);
    Scope scope;
    // The sheets are the <sheet> children of the one <sheets> under <workbook>, as the reader
    // reads them; the sheet is added to the first <sheets> of the text, so that must be it.
    bool listed = false;
    bool inSheets = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            scope.removeLast();
            if (scope.size() < 2)
                inSheets = false;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        scope << xml.namespaceDeclarations();
        for (const QXmlStreamNamespaceDeclaration& declaration : xml.namespaceDeclarations()) {
            if (isRelationshipNamespace(declaration.namespaceUri()))
                sheets.relationshipNamespace = declaration.namespaceUri().toString();
        }
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (isRelationshipNamespace(attribute.namespaceUri()))
                sheets.referenced << attribute.value().toString();
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"sheets") {
            if (listed || scope.size() != 2)
                cannotAdd(QStringLiteral("spis arkuszy w xl/workbook.xml nie jest taki, jaki pisze "
                                         "Office (drugi spis lub spis nie na swoim miejscu)"));
            listed = inSheets = true;
            const QStringView qualified = xml.qualifiedName();
            sheets.prefix = qualified.left(qualified.size() - 6).toString();
            sheets.relationshipPrefix = relationshipPrefixIn(scope);
        } else if (xml.name() == u"sheet" && inSheets && scope.size() == 3) {
            Sheet sheet;
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.name() == u"id" && isRelationshipNamespace(attribute.namespaceUri()))
                    sheet.relationship = attribute.value().toString();
            }
            sheet.name = attributes.value("name"_L1).toString();
            sheet.sheetId = attributes.value("sheetId"_L1).toInt();
            const QStringView state = attributes.value("state"_L1);
            sheet.hidden = state == u"hidden" || state == u"veryHidden";
            sheets.sheets << sheet;
        } else if (xml.name() == u"definedName") {
            const QString name = attributes.value("name"_L1).toString();
            sheets.definedNames << DefinedName { name, xml.readElementText() };
            scope.removeLast(); // its end was read with its text
        } else if (xml.name() == u"workbookProtection") {
            sheets.structureProtected = isTrue(attributes.value("lockStructure"_L1));
        }
    }
    if (xml.hasError())
        cannotAdd(
            QStringLiteral("xl/workbook.xml nie jest poprawnym XML (%1)").arg(xml.errorString()));
    return sheets;
}

// The names of the workbook's worksheets in the order of its tabs: every sheet but those whose
// relationship says they are of another kind (a chart sheet, a dialog).
QStringList worksheetNames(
    const WorkbookSheets& sheets, const QList<PackageRelationship>& relationships)
{
    QStringList names;
    for (const Sheet& sheet : sheets.sheets) {
        const auto relationship = std::find_if(relationships.begin(), relationships.end(),
            [&](const PackageRelationship& each) { return each.id == sheet.relationship; });
        if (relationship == relationships.end() || relationship->isKind(u"worksheet"))
            names << sheet.name;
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

bool isSignaturePart(const QString& name)
{
    return name.startsWith(QStringLiteral("_xmlsignatures/"), Qt::CaseInsensitive);
}

// The package as the writer needs it: the workbook's part, its relationships and sheets.
struct Package
{
    const ZipArchive& zip;
    QStringList parts; // every part's name
    QString workbookPart, propertiesPart, relationshipsPart;
    QString workbookText, relationshipsText;
    QList<PackageRelationship> relationships;
    WorkbookSheets sheets;

    Package(const ZipArchive& zip, const ZipEditor& editor);
    const PackageRelationship* relationshipOf(const Sheet& sheet) const;
    bool contains(const QString& part) const;
    bool isReplaceable(int index, int scoredSheet) const;
    bool holdsOnlyValues(const QString& worksheet) const;
    bool isSigned() const;
};

Package::Package(const ZipArchive& zip, const ZipEditor& editor)
    : zip(zip)
    , parts(editor.names())
{
    for (const PackageRelationship& relationship : relationshipsOf(zip, QString())) {
        if (relationship.external)
            continue;
        if (relationship.isKind(u"officeDocument"))
            workbookPart = relationship.target;
        else if (relationship.isKind(u"extended-properties"))
            propertiesPart = relationship.target;
    }
    if (workbookPart.isEmpty())
        cannotAdd(QStringLiteral("pakiet nie wskazuje części skoroszytu"));
    relationshipsPart = relationshipsPartOf(workbookPart);
    workbookText = QString::fromUtf8(zip.read(workbookPart));
    relationshipsText = QString::fromUtf8(zip.read(relationshipsPart));
    relationships = relationshipsIn(zip.read(relationshipsPart), relationshipsPart);
    sheets = sheetsIn(workbookText);
}

const PackageRelationship* Package::relationshipOf(const Sheet& sheet) const
{
    for (const PackageRelationship& relationship : relationships) {
        if (!relationship.external && relationship.id == sheet.relationship)
            return &relationship;
    }
    return nullptr;
}

bool Package::contains(const QString& part) const
{
    return parts.contains(part, Qt::CaseInsensitive);
}

// A worksheet as the kit writes it: cells and nothing else, and no relationship but to the
// printer's settings a spreadsheet may add on a save. A formula, a table, a comment, a drawing
// is the teacher's work.
bool Package::holdsOnlyValues(const QString& worksheet) const
{
    QXmlStreamReader xml(zip.read(worksheet));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && (xml.name() == u"f" || xml.name() == u"tableParts" || xml.name() == u"drawing"
                || xml.name() == u"legacyDrawing" || xml.name() == u"oleObjects"
                || xml.name() == u"controls"))
            return false;
    }
    if (xml.hasError())
        return false;
    const QList<PackageRelationship> links = relationshipsOf(zip, worksheet);
    return std::all_of(links.begin(), links.end(),
        [](const PackageRelationship& link) { return link.isKind(u"printerSettings"); });
}

bool Package::isReplaceable(int index, int scoredSheet) const
{
    const Sheet& sheet = sheets.sheets[index];
    if (index == scoredSheet || sheet.hidden)
        return false;
    const bool marked = std::any_of(
        sheets.definedNames.begin(), sheets.definedNames.end(), [&](const DefinedName& name) {
            return isMarkName(name.name)
                && sheetOfXlsxReference(name.reference).compare(sheet.name, Qt::CaseInsensitive)
                == 0;
        });
    const PackageRelationship* relationship = relationshipOf(sheet);
    if (!marked || !relationship || !relationship->isKind(u"worksheet"))
        return false;
    // A part that another sheet shows as well is not the kit's alone to replace.
    const bool shared
        = std::any_of(sheets.sheets.begin(), sheets.sheets.end(), [&](const Sheet& other) {
              const PackageRelationship* its = relationshipOf(other);
              return &other != &sheet && its
                  && its->target.compare(relationship->target, Qt::CaseInsensitive) == 0;
          });
    return !shared && contains(relationship->target) && holdsOnlyValues(relationship->target);
}

bool Package::isSigned() const
{
    return std::any_of(parts.begin(), parts.end(), isSignaturePart);
}

SheetPlace placeIn(const Package& package, const QString& sheetName, int scoredSheet)
{
    QList<ExistingSheet> existing;
    for (int index = 0; index < package.sheets.sheets.size(); ++index)
        existing << ExistingSheet { package.sheets.sheets[index].name,
            package.isReplaceable(index, scoredSheet) };
    return placeFor(sheetName, existing);
}

// The text with the elements of that local name that `drop` accepts removed.
QString withoutElements(const QString& text, QStringView localName,
    const std::function<bool(const QXmlStreamReader&)>& drop, const QString& part)
{
    bool ok = false;
    const QList<ElementSpan> spans = elementSpans(
        text, [&](const QXmlStreamReader& xml) { return xml.name() == localName && drop(xml); },
        &ok);
    if (!ok)
        cannotAdd(QStringLiteral("%1 nie jest poprawnym XML").arg(part));
    return withoutSpans(text, spans);
}

void putText(ZipEditor& editor, const QString& part, const QString& before, const QString& after)
{
    if (after != before)
        editor.put(part, after.toUtf8());
}

// Every part the package's relationships point at, but those of `except`.
QStringList targetsOutside(const Package& package, const QString& except)
{
    QStringList targets;
    for (const QString& part : package.parts) {
        if (!part.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive)
            || part.compare(except, Qt::CaseInsensitive) == 0)
            continue;
        for (const PackageRelationship& link : relationshipsIn(package.zip.read(part), part)) {
            if (!link.external)
                targets << link.target;
        }
    }
    return targets;
}

// Calculation chain entries of a sheet: each names its sheet by sheetId, or, without one, is
// of the sheet of the entry before it.
QString calcChainWithout(const QString& text, int sheetId, const QString& part)
{
    int current = 0;
    return withoutElements(
        text, u"c",
        [&](const QXmlStreamReader& xml) {
            bool number = false;
            const int id = xml.attributes().value("i"_L1).toInt(&number);
            if (number)
                current = id;
            return current == sheetId;
        },
        part);
}

// The workbook with the kit's mark for the sheet of that name: a hidden workbook-level name
// that refers to its first cell. <definedNames> follows <sheets> and what may stand between
// (function groups, external references).
QString withMark(const QString& workbook, const WorkbookSheets& sheets, const QString& sheet)
{
    QStringList taken;
    for (const DefinedName& name : sheets.definedNames)
        taken << name.name;
    const QString p = sheets.prefix;
    const QString name
        = QStringLiteral("<%1definedName name=\"%2\" hidden=\"1\">%3</%1definedName>")
              .arg(p, freeMarkName(taken), xmlEscaped(xlsxReference(sheet)));
    bool ok = false;
    const auto spansOf = [&](std::initializer_list<QStringView> names) {
        return elementSpans(
            workbook,
            [&](const QXmlStreamReader& xml) {
                return std::find(names.begin(), names.end(), xml.name()) != names.end();
            },
            &ok);
    };
    const QList<ElementSpan> list = spansOf({ u"definedNames" });
    if (!list.isEmpty())
        return withContentAppended(workbook, list.first(), name);
    const QList<ElementSpan> before
        = spansOf({ u"sheets", u"functionGroups", u"externalReferences" });
    if (before.isEmpty())
        cannotAdd(QStringLiteral("w xl/workbook.xml nie ma elementu sheets"));
    const qsizetype at = before.last().to;
    return workbook.left(at) + QStringLiteral("<%1definedNames>%2</%1definedNames>").arg(p, name)
        + workbook.mid(at);
}

class XlsxEdit
{
public:
    XlsxEdit(const Package& package, ZipEditor& editor)
        : m_package(package)
        , m_editor(editor)
        , m_types(QString::fromUtf8(package.zip.read(TypesPart)))
        , m_typesBefore(m_types)
        , m_relationships(package.relationshipsText)
    { }

    void replace(const Sheet& sheet, const QByteArray& worksheet);
    void add(const QString& name, const QByteArray& worksheet);
    void dropSignatures();
    // The kit's cell formats in the workbook's styles part; nothing where it has no such part
    // or one they cannot be added to (the sheet is then written with the default format).
    std::optional<XlsxCellFormats> addFormats();
    void finish();

private:
    void removePart(const QString& part);
    void dropCalcChainOf(int sheetId);

    static inline const QString TypesPart = QStringLiteral("[Content_Types].xml");
    const Package& m_package;
    ZipEditor& m_editor;
    QString m_types, m_typesBefore;
    QString m_relationships;
};

void XlsxEdit::removePart(const QString& part)
{
    m_editor.remove(part);
    m_types = withoutElements(
        m_types, u"Override",
        [&](const QXmlStreamReader& xml) {
            return xml.attributes()
                       .value("PartName"_L1)
                       .compare(QString(u'/' + part), Qt::CaseInsensitive)
                == 0;
        },
        TypesPart);
}

void XlsxEdit::dropCalcChainOf(int sheetId)
{
    for (const PackageRelationship& relationship : m_package.relationships) {
        if (!relationship.isKind(u"calcChain") || !m_package.contains(relationship.target))
            continue;
        const QString before = QString::fromUtf8(m_package.zip.read(relationship.target));
        const QString after = calcChainWithout(before, sheetId, relationship.target);
        bool ok = false;
        // A chain with no entry left is no valid part: it goes, with what points at it.
        if (elementSpans(
                after, [](const QXmlStreamReader& xml) { return xml.name() == u"c"; }, &ok)
                .isEmpty()) {
            removePart(relationship.target);
            m_relationships = withoutElements(
                m_relationships, u"Relationship",
                [&](const QXmlStreamReader& xml) {
                    return xml.attributes().value("Id"_L1) == relationship.id;
                },
                m_package.relationshipsPart);
        } else {
            putText(m_editor, relationship.target, before, after);
        }
    }
}

void XlsxEdit::replace(const Sheet& sheet, const QByteArray& worksheet)
{
    const QString target = m_package.relationshipOf(sheet)->target;
    m_editor.put(target, worksheet);
    // Its own relationships (a printer's settings a save added) go with its old cells, and
    // their parts where nothing else points at them.
    const QString own = relationshipsPartOf(target);
    if (m_package.contains(own)) {
        const QStringList elsewhere = targetsOutside(m_package, own);
        for (const PackageRelationship& link : relationshipsOf(m_package.zip, target)) {
            if (!link.external && m_package.contains(link.target)
                && !elsewhere.contains(link.target, Qt::CaseInsensitive))
                removePart(link.target);
        }
        m_editor.remove(own);
    }
    dropCalcChainOf(sheet.sheetId);
    const QStringList worksheets = worksheetNames(m_package.sheets, m_package.relationships);
    listWorksheets(m_package.zip, m_editor, m_package.propertiesPart, worksheets, worksheets);
}

void XlsxEdit::add(const QString& name, const QByteArray& worksheet)
{
    const Package& package = m_package;
    const WorkbookSheets& sheets = package.sheets;
    const QString folder = folderOf(package.workbookPart);
    // Neither a part nor an id that anything points at already, even where that is missing.
    const QString target = freeName(
        QStringLiteral("worksheets/sheet"), QStringLiteral(".xml"), [&](const QString& each) {
            return package.contains(folder + each)
                || std::any_of(package.relationships.begin(), package.relationships.end(),
                    [&](const PackageRelationship& relationship) {
                        return relationship.target.compare(folder + each, Qt::CaseInsensitive) == 0;
                    });
        });
    const QString id = freeName(QStringLiteral("rId"), QString(), [&](const QString& each) {
        return sheets.referenced.contains(each)
            || std::any_of(package.relationships.begin(), package.relationships.end(),
                [&](const PackageRelationship& relationship) { return relationship.id == each; });
    });
    int sheetId = 1;
    for (const Sheet& sheet : sheets.sheets)
        sheetId = std::max(sheetId, sheet.sheetId + 1);

    m_editor.put(folder + target, worksheet);
    // The relationships' prefix where <sheets> has one in scope, else declared on the element.
    const QString relationshipPrefix
        = sheets.relationshipPrefix.isEmpty() ? QStringLiteral("r:") : sheets.relationshipPrefix;
    const QString declaration = sheets.relationshipPrefix.isEmpty()
        ? QStringLiteral(" xmlns:r=\"%1\"").arg(sheets.relationshipNamespace)
        : QString();
    QString workbook = insertedAt(package.workbookText, u"sheets",
        QStringLiteral("<%1sheet%2 name=\"%3\" sheetId=\"%4\" %5id=\"%6\"/>")
            .arg(sheets.prefix, declaration, xmlEscaped(name))
            .arg(sheetId)
            .arg(relationshipPrefix, id),
        package.workbookPart);
    workbook = withMark(workbook, sheets, name);
    m_editor.put(package.workbookPart, workbook.toUtf8());
    m_relationships = insertedAt(m_relationships, u"Relationships",
        QStringLiteral("<%1Relationship Id=\"%2\" Type=\"%3\" Target=\"%4\"/>")
            .arg(prefixOfElement(m_relationships, u"Relationships"), id, WorksheetType, target),
        package.relationshipsPart);
    const QStringList worksheets = worksheetNames(sheets, package.relationships);
    listWorksheets(package.zip, m_editor, package.propertiesPart, worksheets,
        worksheets + QStringList { name });
    m_types = insertedAt(m_types, u"Types",
        QStringLiteral("<%1Override PartName=\"/%2\" ContentType=\"%3\"/>")
            .arg(prefixOfElement(m_types, u"Types"), folder + target, WorksheetContentType),
        TypesPart);
}

void XlsxEdit::dropSignatures()
{
    for (const QString& part : m_package.parts) {
        if (isSignaturePart(part))
            removePart(part);
    }
    // The package's relationship to the signatures' origin, and their content type.
    const QString rootRelationships = QStringLiteral("_rels/.rels");
    const QString before = QString::fromUtf8(m_package.zip.read(rootRelationships));
    putText(m_editor, rootRelationships, before,
        withoutElements(
            before, u"Relationship",
            [](const QXmlStreamReader& xml) {
                return isSignaturePart(
                    resolvePart(QString(), xml.attributes().value("Target"_L1).toString()));
            },
            rootRelationships));
    m_types = withoutElements(
        m_types, u"Default",
        [](const QXmlStreamReader& xml) {
            return xml.attributes().value("Extension"_L1).compare(u"sigs", Qt::CaseInsensitive)
                == 0;
        },
        TypesPart);
}

std::optional<XlsxCellFormats> XlsxEdit::addFormats()
{
    for (const PackageRelationship& relationship : m_package.relationships) {
        if (relationship.external || !relationship.isKind(u"styles")
            || !m_package.contains(relationship.target))
            continue;
        const QString before = QString::fromUtf8(m_package.zip.read(relationship.target));
        const std::optional<XlsxCellFormats> formats = withKitFormats(before);
        if (formats)
            putText(m_editor, relationship.target, before, formats->styles);
        return formats;
    }
    return std::nullopt;
}

void XlsxEdit::finish()
{
    putText(m_editor, TypesPart, m_typesBefore, m_types);
    putText(m_editor, m_package.relationshipsPart, m_package.relationshipsText, m_relationships);
}

} // namespace

SheetPlan planXlsxSheet(
    const ZipArchive& zip, const ZipEditor& editor, const QString& sheetName, int scoredSheet)
{
    const Package package(zip, editor);
    const SheetPlace place = placeIn(package, sheetName, scoredSheet);
    SheetPlan plan;
    plan.name = place.name;
    plan.replaces = place.replaced >= 0;
    plan.structureProtected = package.sheets.structureProtected;
    plan.signatureDropped = package.isSigned();
    return plan;
}

void putXlsxSheet(const ZipArchive& zip, ZipEditor& editor, const QString& sheetName,
    int scoredSheet, const QList<QList<WorkbookCell>>& rows, const SheetFormat& format)
{
    const Package package(zip, editor);
    const SheetPlace place = placeIn(package, sheetName, scoredSheet);
    XlsxEdit edit(package, editor);
    const std::optional<XlsxCellFormats> formats = edit.addFormats();
    const QByteArray worksheet = worksheetXml(rows, format, formats);
    if (place.replaced >= 0)
        edit.replace(package.sheets.sheets[place.replaced], worksheet);
    else
        edit.add(place.name, worksheet);
    if (package.isSigned())
        edit.dropSignatures();
    edit.finish();
}
