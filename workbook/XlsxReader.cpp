/*
 * Turns an .xlsx package into a list of sheets and, on request, the cells of one of them. The
 * constructor follows the relationships from the package to the workbook part and keeps the sheet
 * entries, the workbook's relationships and the date system. Cells are read only in sheet(), which
 * resolves the sheet's relationship id to a part, loads shared strings and styles, and hands them
 * to a WorksheetReader that fills a SheetBuilder. The XML helpers share one stream position, so
 * whoever meets an element must consume it to its end before asking for the next child.
 */
#include "XlsxReader.h"

#include "CellAddress.h"
#include "DecimalText.h"
#include "PackageRelationships.h"
#include "SheetBuilder.h"
#include "WorkbookLimits.h"
#include "XlsxStyles.h"
#include "XmlPart.h"
#include "ZipArchive.h"
#include "core/Error.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The relationships of a part ("" for the package itself) by id; none when it has no such part.
// An external target is no part of the package: nothing is read through it.
QHash<QString, PackageRelationship> relationshipsOf(const ZipArchive& zip, const QString& source)
{
    const QString name = relationshipsPartOf(source);
    QHash<QString, PackageRelationship> relationships;
    if (!zip.contains(name))
        return relationships;
    for (const PackageRelationship& relationship : relationshipsIn(zip.read(name), name)) {
        // Because external ones are left out here, a sheet that points at one is reported by
        // sheet() as naming an unknown relationship.
        if (!relationship.external)
            relationships.insert(relationship.id, relationship);
    }
    return relationships;
}

// Text in Office's XML writes a character XML cannot hold (a carriage return, a control) as
// "_xHHHH_", and a "_x" that is text as "_x005F_x".
QString unescaped(const QString& text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    qsizetype from = 0;
    // Matches are taken once from left to right and the output is not scanned again, so
    // "_x005F_x000D_" gives the text "_x000D_": the first match yields "_", and what remains,
    // "x000D_", has lost the underscore an escape starts with.
    QRegularExpressionMatchIterator matches = escape.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(from, match.capturedStart() - from);
        result += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        from = match.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result;
}

// The text of a shared string item or an inline string: its own <t>, or the <t> of each of
// its runs; phonetic runs (<rPh>) are a reading aid, not the text.
QString richText(XmlPart& part)
{
    QXmlStreamReader& xml = part.xml();
    QString text;
    // The reader stands on the <si> or <is> start tag here and on its end when the loop is done.
    // Text is joined across the runs first, and escapes are resolved once over the whole.
    while (part.nextChild()) {
        if (xml.name() == u"t") {
            text += part.elementText();
        } else if (xml.name() == u"r") {
            while (part.nextChild()) {
                if (xml.name() == u"t")
                    text += part.elementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return unescaped(text);
}

// A string's position in the list is the number cells refer to it by, so an <si> without text
// still adds an empty entry; leaving it out would shift the numbers of the strings after it.
QStringList sharedStringsOf(const QByteArray& bytes, const QString& name)
{
    XmlPart part(bytes, name);
    part.enterRoot(u"sst");
    QStringList strings;
    while (part.nextChild()) {
        if (part.xml().name() == u"si")
            strings << richText(part);
        else
            part.xml().skipCurrentElement();
    }
    return strings;
}

// How the items a cell may refer to are numbered: "style mają numery od 0 do 4".
QString numbering(qsizetype count, const QString& items)
{
    // Without this case a count of 0 would read "od 0 do -1".
    if (count == 0)
        return QStringLiteral("skoroszyt nie ma żadnych");
    return QStringLiteral("%1 mają numery od 0 do %2").arg(items).arg(count - 1);
}

// Reads a worksheet part into a SheetBuilder.
class WorksheetReader
{
public:
    // The flag is needed beside the styles because an empty XlsxStyles stands for two things: a
    // workbook without a styles part, where style numbers are ignored, and a part that lists no
    // cell formats, where a cell's style number is an error.
    WorksheetReader(const QString& sheetName, const QStringList& sharedStrings,
        const XlsxStyles& styles, bool hasStyles, bool date1904)
        : m_sheetName(sheetName)
        , m_sharedStrings(sharedStrings)
        , m_styles(styles)
        , m_hasStyles(hasStyles)
        , m_date1904(date1904)
        , m_builder(sheetName)
    { }

    // Good for one part only: the builder is a member, so a second call would add to the same
    // table.
    SheetTable read(XmlPart& part)
    {
        QXmlStreamReader& xml = part.xml();
        bool sheetData = false;
        while (part.nextChild()) {
            if (xml.name() == u"sheetData") {
                sheetData = true;
                readRows(part);
            } else if (xml.name() == u"mergeCells") {
                readMerges(part);
            } else {
                xml.skipCurrentElement();
            }
        }
        // An empty <sheetData/> is accepted as a sheet without cells; only its absence is refused.
        if (!sheetData)
            part.notExpected(QStringLiteral("danych arkusza (<sheetData>)"));
        return m_builder.table();
    }

private:
    // Callers rely on this not returning: they use the parsed values right after it without
    // another check.
    [[noreturn]] void fail(const QString& what) const
    {
        throw Error(
            QStringLiteral("arkusz „%1”: %2 (skoroszyt jest uszkodzony)").arg(m_sheetName, what));
    }

    void readRows(XmlPart& part)
    {
        QXmlStreamReader& xml = part.xml();
        // Starts before the first row, so that a <row> without a number becomes row 0. Numbers in
        // the file count from 1: r="5" gives 4 here, and an unnumbered row after it gives 5.
        qint64 row = -1;
        while (part.nextChild()) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            const QStringView number = xml.attributes().value("r"_L1);
            if (number.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                row = number.toLongLong(&ok) - 1;
                if (!ok || row < 0 || row >= WorkbookLimits::Rows)
                    fail(QStringLiteral("błędny numer wiersza „%1”").arg(number.left(20)));
            }
            // The column for a cell that has no reference: after a cell in D (column 3) it is 4,
            // which is E. It starts again at 0 in each row.
            qint64 column = 0;
            while (part.nextChild()) {
                if (xml.name() == u"c")
                    column = readCell(part, row, column) + 1;
                else
                    xml.skipCurrentElement();
            }
        }
    }

    void readMerges(XmlPart& part)
    {
        QXmlStreamReader& xml = part.xml();
        while (part.nextChild()) {
            if (xml.name() == u"mergeCell") {
                const QString ref = xml.attributes().value("ref"_L1).toString();
                // Splitting gives at least one piece, even for an empty text, so a single address
                // such as "B2" serves as both corners and makes an area of 1 by 1.
                const QStringList corners = ref.split(u':');
                const auto first = CellAddress::parse(corners.value(0));
                const auto last = CellAddress::parse(corners.value(corners.size() - 1));
                if (ref.isEmpty())
                    fail(QStringLiteral("obszar scalonych komórek bez adresu"));
                if (corners.size() > 2 || !first || !last)
                    fail(QStringLiteral("błędny obszar scalonych komórek „%1”").arg(ref.left(40)));
                // The corners may come in either order: "C5:A2" has rows 4 and 1 and columns 2 and
                // 0, and gives an area of 4 rows and 3 columns starting at row 1, column 0.
                m_builder.merge(std::min(first->row, last->row),
                    std::min(first->column, last->column), std::abs(last->row - first->row) + 1,
                    std::abs(last->column - first->column) + 1);
            }
            xml.skipCurrentElement();
        }
    }

    // Reads a <c> element; gives its column.
    qint64 readCell(XmlPart& part, qint64 row, qint64 column)
    {
        QXmlStreamReader& xml = part.xml();
        // Taken before the loop below moves the reader on to the cell's children, whose attributes
        // would replace these.
        const QXmlStreamAttributes attributes = xml.attributes();
        CellAddress address { row, column };
        // An empty reference is no reference: the cell follows the one before it.
        if (!attributes.value("r"_L1).isEmpty()) {
            const QStringView ref = attributes.value("r"_L1);
            const std::optional<CellAddress> parsed = CellAddress::parse(ref);
            if (!parsed)
                fail(QStringLiteral("błędny adres komórki „%1”").arg(ref.left(20)));
            // The cell's own reference wins, row included, over the position counted by readRows.
            address = *parsed;
        }
        const QString type = attributes.value("t"_L1).toString();
        // Looked up for a cell of whatever type, empty ones too, so a style number out of range
        // stops the reading even where the date flag is not used.
        const bool date = isDateStyle(attributes, address);

        QString value, formula, inlineText;
        bool hasValue = false, hasFormula = false;
        while (part.nextChild()) {
            if (xml.name() == u"v") {
                value = part.elementText();
                hasValue = true;
            } else if (xml.name() == u"f") {
                formula = part.elementText();
                hasFormula = true;
            } else if (xml.name() == u"is") {
                inlineText = richText(part);
                hasValue = true;
            } else {
                xml.skipCurrentElement();
            }
        }

        // A formula's empty string result is stored as an empty value of type "str"; any other
        // formula without a value was never calculated (a program that writes no cached values,
        // or writes them as an empty <v/>).
        if (type != u"inlineStr" && type != u"str" && value.trimmed().isEmpty())
            hasValue = false;
        WorkbookCell cell;
        // Tested before hasValue because the text comes from <is>, not <v>; without an <is> it is
        // empty and the cell is cleared below.
        if (type == u"inlineStr") {
            cell = { WorkbookCell::Kind::Text, inlineText };
        } else if (!hasValue) {
            // The formula's text is kept in place of its result: A1+B1 without a value gives the
            // error "=A1+B1". The equals sign also keeps a formula element without text from being
            // cleared below as an empty cell.
            if (hasFormula)
                cell = { WorkbookCell::Kind::Error, u'=' + formula };
        } else if (type == u"s") {
            cell = { WorkbookCell::Kind::Text, sharedString(value, address) };
        } else if (type == u"str") {
            cell = { WorkbookCell::Kind::Text, unescaped(value) };
        } else if (type == u"b") {
            const bool truth = value.trimmed() == u"1" || value.trimmed() == u"true";
            cell = { WorkbookCell::Kind::Boolean,
                truth ? QStringLiteral("PRAWDA") : QStringLiteral("FAŁSZ") };
        } else if (type == u"e") {
            cell = { WorkbookCell::Kind::Error, value };
        } else if (type == u"d") {
            cell = { WorkbookCell::Kind::Date, value.trimmed() };
        } else if (type.isEmpty() || type == u"n") {
            // A cell without a type is a number, and this is the one branch where the style's date
            // flag matters.
            cell = number(value, address, date);
        } else {
            // Never a number: a value of a kind not understood is not scored as one.
            cell = { WorkbookCell::Kind::Error, QStringLiteral("#TYP „%1”?").arg(type.left(20)) };
        }
        // A cell with no text must not keep its kind, or it would differ from one that was never
        // filled.
        if (cell.value.isEmpty())
            cell = {};
        m_builder.put(address.row, address.column, cell);
        return address.column;
    }

    bool isDateStyle(const QXmlStreamAttributes& attributes, const CellAddress& address) const
    {
        // An empty style number is the default style, as if none were given.
        const QStringView number = attributes.value("s"_L1).trimmed();
        if (number.isEmpty() || !m_hasStyles)
            return false;
        bool ok = false;
        const qsizetype style = number.toLongLong(&ok);
        if (!ok || style < 0 || style >= m_styles.count())
            fail(QStringLiteral("komórka %1 ma styl „%2”, którego nie ma (%3)")
                     .arg(address.name(), number.left(20),
                         numbering(m_styles.count(), QStringLiteral("style"))));
        return m_styles.isDate(style);
    }

    QString sharedString(const QString& value, const CellAddress& address) const
    {
        bool ok = false;
        // The value is a position in the shared strings. When the workbook names no such part the
        // list is empty, so a cell of this type fails here instead of being read as blank.
        const qint64 index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            fail(QStringLiteral("komórka %1 odwołuje się do tekstu wspólnego „%2”, którego nie ma "
                                "(%3)")
                     .arg(address.name(), value.trimmed().left(20),
                         numbering(m_sharedStrings.size(), QStringLiteral("teksty wspólne"))));
        return m_sharedStrings[index];
    }

    WorkbookCell number(const QString& value, const CellAddress& address, bool date) const
    {
        if (value.trimmed().isEmpty())
            return {};
        // The cell keeps this decimal text, so its digits do not pass through a double; the double
        // made below serves only the date conversion.
        const std::optional<QString> exact = exactDecimalText(value);
        if (!exact)
            fail(QStringLiteral("komórka %1: wartość „%2” nie jest liczbą")
                     .arg(address.name(), value.left(40)));
        if (date) {
            // A date style on a value that no date has, such as -1, is not an error: the cell
            // stays a number.
            if (const auto text = serialDateText(exact->toDouble(), m_date1904))
                return { WorkbookCell::Kind::Date, *text };
        }
        return { WorkbookCell::Kind::Number, *exact };
    }

    QString m_sheetName;
    // Not owned: the strings and styles are locals of XlsxReader::sheet(), so this object must not
    // outlive that call.
    const QStringList& m_sharedStrings;
    const XlsxStyles& m_styles;
    bool m_hasStyles;
    bool m_date1904;
    SheetBuilder m_builder;
};

} // namespace

// Keeps a reference to the archive, which sheet() reads from later, so the archive must outlive
// the reader.
XlsxReader::XlsxReader(const ZipArchive& zip)
    : m_zip(zip)
{
    // The usual place, used when the package's relationships name no workbook part.
    m_workbookPart = QStringLiteral("xl/workbook.xml");
    for (const PackageRelationship& relationship : relationshipsOf(zip, QString())) {
        if (relationship.isKind(u"officeDocument"))
            m_workbookPart = relationship.target;
    }
    if (!zip.contains(m_workbookPart))
        throw Error(QStringLiteral("skoroszyt jest uszkodzony: brak części „%1” ze spisem "
                                   "arkuszy")
                        .arg(m_workbookPart));
    m_relationships = relationshipsOf(zip, m_workbookPart);

    XmlPart part(zip.read(m_workbookPart), m_workbookPart);
    QXmlStreamReader& xml = part.xml();
    if (!xml.readNextStartElement())
        part.malformed();
    if (xml.name() != u"workbook")
        throw Error(QStringLiteral("plik jest dokumentem Office, ale nie skoroszytem (arkuszem "
                                   "kalkulacyjnym)"));
    // A second list of sheets leaves open which sheets the workbook has (a writer adds its sheet
    // to the first): no spreadsheet program writes one.
    bool sheetsListed = false;
    while (part.nextChild()) {
        if (xml.name() == u"workbookPr") {
            const QStringView date1904 = xml.attributes().value("date1904"_L1);
            m_date1904 = date1904 == u"1" || date1904 == u"true";
            xml.skipCurrentElement();
        } else if (xml.name() == u"bookViews") {
            readActiveTab(part);
        } else if (xml.name() == u"sheets") {
            if (sheetsListed)
                throw Error(QStringLiteral("skoroszyt jest uszkodzony: część „%1” ma dwa spisy "
                                           "arkuszy")
                                .arg(m_workbookPart));
            sheetsListed = true;
            while (part.nextChild()) {
                if (xml.name() == u"sheet") {
                    const QStringView state = xml.attributes().value("state"_L1);
                    Sheet sheet { xml.attributes().value("name"_L1).toString(), QString(),
                        state == u"hidden" || state == u"veryHidden" };
                    // The id is found by its namespace, since the prefix is the file's own choice;
                    // "sheetId" has another local name and is not mistaken for it.
                    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                        if (attribute.name() == u"id"
                            && isRelationshipNamespace(attribute.namespaceUri()))
                            sheet.relationship = attribute.value().toString();
                    }
                    // A nameless third entry becomes "Arkusz3", so that names and messages have
                    // something to show.
                    if (sheet.name.isEmpty())
                        sheet.name = QStringLiteral("Arkusz%1").arg(m_sheets.size() + 1);
                    // Chart sheets, hidden sheets and sheets with a broken relationship stay in
                    // the list, so an index is the sheet's position in the workbook. A broken one
                    // raises Error only when sheet() is asked for it.
                    m_sheets << sheet;
                }
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Sheet& sheet : m_sheets)
        names << sheet.name;
    return names;
}

QList<bool> XlsxReader::hiddenSheets() const
{
    QList<bool> hidden;
    for (const Sheet& sheet : m_sheets)
        hidden << sheet.hidden;
    return hidden;
}

void XlsxReader::readActiveTab(XmlPart& part)
{
    QXmlStreamReader& xml = part.xml();
    while (part.nextChild()) {
        // The first window is the one the workbook opens in.
        if (xml.name() == u"workbookView" && m_activeTab < 0) {
            // While m_activeTab is -1 no window has been seen. A first window without a usable
            // number sets 0, which also keeps a second window from being consulted.
            bool ok = false;
            const int tab = xml.attributes().value("activeTab"_L1).toInt(&ok);
            m_activeTab = ok && tab >= 0 ? tab : 0;
        }
        xml.skipCurrentElement();
    }
}

// An empty result is no error: sheet() then goes on without shared strings or styles.
QString XlsxReader::partOf(QStringView kind) const
{
    for (const PackageRelationship& relationship : m_relationships) {
        if (relationship.isKind(kind))
            return relationship.target;
    }
    return {};
}

SheetTable XlsxReader::sheet(int index) const
{
    // Indices count from 0 and the message from 1: index 3 is reported as sheet 4.
    if (index < 0 || index >= m_sheets.size())
        throw Error(QStringLiteral("skoroszyt nie ma arkusza nr %1").arg(index + 1));
    const Sheet& sheet = m_sheets[index];
    if (sheet.relationship.isEmpty())
        throw Error(QStringLiteral("skoroszyt jest uszkodzony: arkusz „%1” nie wskazuje swojej "
                                   "części (nie ma atrybutu r:id)")
                        .arg(sheet.name));
    // The checks run from the sheet's entry towards the archive, so each break in the chain gets
    // its own message, and the iterator is used only once it is known not to be the end.
    const auto relationship = m_relationships.constFind(sheet.relationship);
    if (relationship == m_relationships.constEnd())
        throw Error(QStringLiteral("skoroszyt jest uszkodzony: arkusz „%1” wskazuje powiązanie "
                                   "„%2”, którego w skoroszycie nie ma")
                        .arg(sheet.name, sheet.relationship));
    if (!relationship->isKind(u"worksheet"))
        throw Error(QStringLiteral("arkusz „%1” nie ma komórek (to wykres lub okno dialogowe)")
                        .arg(sheet.name));
    if (!m_zip.contains(relationship->target))
        throw Error(QStringLiteral("skoroszyt jest uszkodzony: arkusz „%1” wskazuje część „%2”, "
                                   "której w archiwum nie ma")
                        .arg(sheet.name, relationship->target));

    // Shared strings and styles are read again on each call, as nothing is cached between sheets;
    // reading several sheets repeats that work.
    QStringList sharedStrings;
    const QString sharedStringsPart = partOf(u"sharedStrings");
    if (!sharedStringsPart.isEmpty())
        sharedStrings = sharedStringsOf(m_zip.read(sharedStringsPart), sharedStringsPart);
    XlsxStyles styles;
    const QString stylesPart = partOf(u"styles");
    if (!stylesPart.isEmpty())
        styles = XlsxStyles(m_zip.read(stylesPart), stylesPart);

    XmlPart part(m_zip.read(relationship->target), relationship->target);
    part.enterRoot(u"worksheet");
    return WorksheetReader(sheet.name, sharedStrings, styles, !stylesPart.isEmpty(), m_date1904)
        .read(part);
}
