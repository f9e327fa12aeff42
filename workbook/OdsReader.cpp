#include "OdsReader.h"

#include "CellAddress.h"
#include "DecimalText.h"
#include "OdfNamespaces.h"
#include "SheetBuilder.h"
#include "WorkbookLimits.h"
#include "XmlPart.h"
#include "core/Error.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Part = QStringLiteral("content.xml");

bool isElement(const QXmlStreamReader& xml, const QString& ns, QStringView name)
{
    return xml.namespaceUri() == ns && xml.name() == name;
}

// Walks content.xml to the spreadsheet's tables: office:document-content / office:body /
// office:spreadsheet / table:table.
class ContentWalk
{
public:
    explicit ContentWalk(const QByteArray& bytes)
        : m_part(bytes, Part)
    {
        m_part.enterRoot(u"document-content");
        if (m_part.xml().namespaceUri() != OdfNamespace::Office)
            notSpreadsheet();
        while (m_part.nextChild()) {
            if (isElement(m_part.xml(), OdfNamespace::Office, u"body")) {
                enterSpreadsheet();
                return;
            }
            if (isElement(m_part.xml(), OdfNamespace::Office, u"automatic-styles"))
                readHiddenStyles();
            else
                m_part.xml().skipCurrentElement();
        }
        notSpreadsheet();
    }

    XmlPart& part() { return m_part; }

    // Whether the current table:table is hidden (its style does not display it).
    bool isHiddenTable()
    {
        return m_hiddenStyles.contains(
            m_part.xml().attributes().value(OdfNamespace::Table, "style-name"_L1).toString());
    }

    // Moves to the next table:table; false after the last.
    bool nextTable()
    {
        while (m_part.nextChild()) {
            if (isElement(m_part.xml(), OdfNamespace::Table, u"table"))
                return true;
            m_part.xml().skipCurrentElement();
        }
        return false;
    }

private:
    void enterSpreadsheet()
    {
        while (m_part.nextChild()) {
            if (isElement(m_part.xml(), OdfNamespace::Office, u"spreadsheet"))
                return;
            m_part.xml().skipCurrentElement();
        }
        notSpreadsheet();
    }

    // The table styles with table:display="false".
    void readHiddenStyles()
    {
        QXmlStreamReader& xml = m_part.xml();
        while (m_part.nextChild()) {
            if (!isElement(xml, OdfNamespace::Style, u"style")
                || xml.attributes().value(OdfNamespace::Style, "family"_L1) != u"table") {
                xml.skipCurrentElement();
                continue;
            }
            const QString name = xml.attributes().value(OdfNamespace::Style, "name"_L1).toString();
            while (m_part.nextChild()) {
                if (isElement(xml, OdfNamespace::Style, u"table-properties")
                    && xml.attributes().value(OdfNamespace::Table, "display"_L1) == u"false")
                    m_hiddenStyles << name;
                xml.skipCurrentElement();
            }
        }
    }

    [[noreturn]] void notSpreadsheet() const
    {
        throw Error(QStringLiteral("plik OpenDocument nie jest arkuszem kalkulacyjnym (w części "
                                   "„content.xml” nie ma arkusza)"));
    }

    XmlPart m_part;
    QStringList m_hiddenStyles;
};

QString tableName(const QXmlStreamReader& xml, int index)
{
    const QString name = xml.attributes().value(OdfNamespace::Table, "name"_L1).toString();
    return name.isEmpty() ? QStringLiteral("Arkusz%1").arg(index + 1) : name;
}

// Reads one table's rows into a SheetBuilder.
class TableReader
{
public:
    TableReader(XmlPart& part, const QString& sheetName)
        : m_part(part)
        , m_xml(part.xml())
        , m_sheetName(sheetName)
        , m_builder(sheetName)
    { }

    SheetTable read()
    {
        // Rows may stand in groups (header rows, row groups) at any depth.
        int depth = 0;
        while (true) {
            m_xml.readNext();
            m_part.check();
            if (m_xml.isStartElement()) {
                if (isElement(m_xml, OdfNamespace::Table, u"table-row"))
                    readRow();
                else if (isGroup())
                    ++depth;
                else
                    m_xml.skipCurrentElement();
            } else if (m_xml.isEndElement()) {
                if (depth == 0)
                    break;
                --depth;
            } else if (m_xml.atEnd()) {
                m_part.malformed();
            }
        }
        return m_builder.table();
    }

private:
    struct Run
    {
        qint64 column;
        qint64 count;
        WorkbookCell cell;
    };

    bool isGroup() const
    {
        if (m_xml.namespaceUri() != OdfNamespace::Table)
            return false;
        const QStringView name = m_xml.name();
        return name == u"table-header-rows" || name == u"table-rows" || name == u"table-row-group";
    }

    // A repeat count: a whole number from 1; LibreOffice writes up to a million.
    qint64 count(QLatin1StringView name) const
    {
        const QStringView text = m_xml.attributes().value(OdfNamespace::Table, name);
        if (text.isEmpty())
            return 1;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok || value < 1 || value > (qint64(1) << 40))
            throw Error(QStringLiteral("arkusz „%1”: błędna liczba w atrybucie table:%2=\"%3\" "
                                       "(skoroszyt jest uszkodzony)")
                            .arg(m_sheetName, QString(name), text.left(20).toString()));
        return value;
    }

    void readRow()
    {
        const qint64 rowRepeat = count("number-rows-repeated"_L1);
        QList<Run> runs;
        qint64 column = 0;
        while (m_part.nextChild()) {
            const bool covered = isElement(m_xml, OdfNamespace::Table, u"covered-table-cell");
            if (!covered && !isElement(m_xml, OdfNamespace::Table, u"table-cell")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const qint64 repeat = count("number-columns-repeated"_L1);
            if (!covered) {
                const qint64 rowSpan = count("number-rows-spanned"_L1);
                const qint64 columnSpan = count("number-columns-spanned"_L1);
                m_builder.merge(m_row, column, rowSpan, columnSpan);
            }
            WorkbookCell cell = readCell(CellAddress { m_row, column });
            // A covered cell may keep what it held before the merge; a spreadsheet hides it.
            if (!covered && !cell.isEmpty())
                runs << Run { column, repeat, cell };
            column += repeat;
        }
        // Trailing empty rows repeated to the end of the grid cost nothing.
        for (qint64 r = 0; r < rowRepeat && !runs.isEmpty(); ++r) {
            for (const Run& run : std::as_const(runs)) {
                for (qint64 c = 0; c < run.count; ++c)
                    m_builder.put(m_row + r, run.column + c, run.cell);
            }
        }
        m_row += rowRepeat;
    }

    [[noreturn]] void badValue(const CellAddress& address, QStringView value) const
    {
        if (value.trimmed().isEmpty())
            throw Error(QStringLiteral("arkusz „%1”, komórka %2: liczba bez wartości (skoroszyt "
                                       "jest uszkodzony)")
                            .arg(m_sheetName, address.name()));
        throw Error(QStringLiteral("arkusz „%1”, komórka %2: wartość „%3” nie jest liczbą "
                                   "(skoroszyt jest uszkodzony)")
                        .arg(m_sheetName, address.name(), value.left(40).toString()));
    }

    WorkbookCell readCell(const CellAddress& address)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const QString type = attributes.value(OdfNamespace::Office, "value-type"_L1).toString();
        const bool error = attributes.value(OdfNamespace::CalcExt, "value-type"_L1) == u"error";
        const QString value = attributes.value(OdfNamespace::Office, "value"_L1).toString();
        const QString dateValue
            = attributes.value(OdfNamespace::Office, "date-value"_L1).toString();
        const QString timeValue
            = attributes.value(OdfNamespace::Office, "time-value"_L1).toString();
        const QString booleanValue
            = attributes.value(OdfNamespace::Office, "boolean-value"_L1).toString();
        const bool hasStringValue
            = !attributes.value(OdfNamespace::Office, "string-value"_L1).isNull();
        const QString stringValue
            = attributes.value(OdfNamespace::Office, "string-value"_L1).toString();
        const QString formula = attributes.value(OdfNamespace::Table, "formula"_L1).toString();
        const QString text = readParagraphs();

        WorkbookCell cell;
        if (error) {
            cell = { WorkbookCell::Kind::Error, text };
        } else if (!formula.isEmpty() && !hasStoredValue(type, attributes)) {
            // Never calculated (a program that writes formulas without their values).
            cell = { WorkbookCell::Kind::Error, formulaText(formula) };
        } else if (type == u"float" || type == u"percentage" || type == u"currency") {
            const std::optional<QString> number = exactDecimalText(value);
            if (!number)
                badValue(address, value);
            cell = { WorkbookCell::Kind::Number, *number };
        } else if (type == u"date") {
            cell = { WorkbookCell::Kind::Date, dateValue.trimmed() };
        } else if (type == u"time") {
            cell = { WorkbookCell::Kind::Date, timeText(timeValue) };
        } else if (type == u"boolean") {
            const bool truth = booleanValue.trimmed() == u"true" || booleanValue.trimmed() == u"1";
            cell = { WorkbookCell::Kind::Boolean,
                truth ? QStringLiteral("PRAWDA") : QStringLiteral("FAŁSZ") };
        } else if (type.isEmpty() || type == u"string") {
            cell = { WorkbookCell::Kind::Text, hasStringValue ? stringValue : text };
        } else {
            // Never a number: a value of a kind not understood is not scored as one.
            cell = { WorkbookCell::Kind::Error, QStringLiteral("#TYP „%1”?").arg(type.left(20)) };
        }
        if (cell.value.isEmpty())
            return {};
        return cell;
    }

    // Whether a formula cell holds its value: a value type, and the value of that type.
    static bool hasStoredValue(const QString& type, const QXmlStreamAttributes& attributes)
    {
        if (type.isEmpty())
            return false;
        if (type == u"float" || type == u"percentage" || type == u"currency")
            return !attributes.value(OdfNamespace::Office, "value"_L1).trimmed().isEmpty();
        if (type == u"date")
            return !attributes.value(OdfNamespace::Office, "date-value"_L1).trimmed().isEmpty();
        if (type == u"time")
            return !attributes.value(OdfNamespace::Office, "time-value"_L1).trimmed().isEmpty();
        if (type == u"boolean")
            return !attributes.value(OdfNamespace::Office, "boolean-value"_L1).trimmed().isEmpty();
        return true; // a string result may be empty
    }

    // "of:=[.B2]/40" as "=[.B2]/40": the formula as typed, without its syntax's prefix.
    static QString formulaText(const QString& formula)
    {
        const qsizetype equals = formula.indexOf(u'=');
        const qsizetype colon = formula.indexOf(u':');
        if (colon >= 0 && colon + 1 == equals)
            return formula.mid(equals);
        return formula.startsWith(u'=') ? formula : u'=' + formula;
    }

    // "PT12H30M00S" (LibreOffice's form) as "12:30:00", "PT00H00M00.336S" as "00:00:00.336";
    // any other form as the file gives it.
    static QString timeText(const QString& stored)
    {
        static const QRegularExpression form(QStringLiteral("^PT(\\d+)H(\\d+)M(\\d+)(\\.\\d+)?S$"));
        const QRegularExpressionMatch match = form.match(stored.trimmed());
        if (!match.hasMatch())
            return stored.trimmed();
        const auto twoDigits = [](const QString& digits) {
            return digits.size() < 2 ? digits.rightJustified(2, u'0') : digits;
        };
        QString fraction = match.captured(4);
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        if (fraction == u".")
            fraction.clear();
        return twoDigits(match.captured(1)) + u':' + twoDigits(match.captured(2)) + u':'
            + twoDigits(match.captured(3)) + fraction;
    }

    // The cell's paragraphs (text:p, text:h), joined by line ends. Within a paragraph blanks,
    // tabs and line ends of the XML collapse to one space and none leads it; text:s, text:tab
    // and text:line-break stand for the spaces, tab and line end typed.
    QString readParagraphs()
    {
        QString text;
        bool first = true;
        while (m_part.nextChild()) {
            if (m_xml.namespaceUri() == OdfNamespace::Text
                && (m_xml.name() == u"p" || m_xml.name() == u"h")) {
                if (!first)
                    text += u'\n';
                first = false;
                text += readParagraph();
            } else {
                m_xml.skipCurrentElement(); // annotations, frames
            }
        }
        return text;
    }

    QString readParagraph()
    {
        QString text;
        bool afterBlank = true; // at the start, as if after a blank
        int depth = 0;
        while (true) {
            m_xml.readNext();
            m_part.check();
            if (m_xml.isCharacters()) {
                for (QChar c : m_xml.text()) {
                    const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                    if (blank && afterBlank)
                        continue;
                    text += blank ? QChar(u' ') : c;
                    afterBlank = blank;
                }
            } else if (m_xml.isStartElement()) {
                if (m_xml.namespaceUri() != OdfNamespace::Text) {
                    m_xml.skipCurrentElement();
                    continue;
                }
                const QStringView name = m_xml.name();
                if (name == u"s") {
                    text += QString(spaces(), u' ');
                    afterBlank = false;
                    m_xml.skipCurrentElement();
                } else if (name == u"tab") {
                    text += u'\t';
                    afterBlank = false;
                    m_xml.skipCurrentElement();
                } else if (name == u"line-break") {
                    text += u'\n';
                    afterBlank = false;
                    m_xml.skipCurrentElement();
                } else if (name == u"note" || name == u"ruby-text") {
                    m_xml.skipCurrentElement();
                } else {
                    ++depth; // spans, links and the like hold text
                }
            } else if (m_xml.isEndElement()) {
                if (depth == 0)
                    break;
                --depth;
            } else if (m_xml.atEnd()) {
                m_part.malformed();
            }
            spend(text.size());
        }
        spend(text.size());
        m_spent += text.size();
        return text;
    }

    qsizetype spaces()
    {
        const QStringView text = m_xml.attributes().value(OdfNamespace::Text, "c"_L1);
        if (text.isEmpty())
            return 1;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok || value < 1)
            throw Error(QStringLiteral("arkusz „%1”: błędna liczba spacji text:c=\"%2\" (skoroszyt "
                                       "jest uszkodzony)")
                            .arg(m_sheetName, text.left(20).toString()));
        spend(value);
        return qsizetype(value);
    }

    // Counts text about to be made against the limit for the whole sheet.
    void spend(qint64 characters) const
    {
        if (m_spent + characters > WorkbookLimits::TextCharacters)
            throw Error(QStringLiteral("arkusz „%1” ma za dużo tekstu (ponad %2 mln znaków)")
                            .arg(m_sheetName)
                            .arg(WorkbookLimits::TextCharacters / 1000000));
    }

    XmlPart& m_part;
    QXmlStreamReader& m_xml;
    QString m_sheetName;
    SheetBuilder m_builder;
    qint64 m_row = 0;
    qint64 m_spent = 0;
};

} // namespace

OdsReader::OdsReader(const QByteArray& contentXml, const QByteArray& settingsXml)
    : m_contentXml(contentXml)
{
    ContentWalk walk(m_contentXml);
    while (walk.nextTable()) {
        m_sheetNames << tableName(walk.part().xml(), int(m_sheetNames.size()));
        m_hidden << walk.isHiddenTable();
        walk.part().xml().skipCurrentElement();
    }
    walk.part().check();
    if (!settingsXml.isEmpty())
        m_activeTab = int(m_sheetNames.indexOf(activeTableIn(settingsXml)));
}

QString OdsReader::activeTableIn(const QByteArray& settingsXml)
{
    // The view's settings name the table shown; damaged settings only lose that choice.
    QXmlStreamReader xml(settingsXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && isElement(xml, OdfNamespace::Config, u"config-item")
            && xml.attributes().value(OdfNamespace::Config, "name"_L1) == u"ActiveTable")
            return xml.readElementText();
    }
    return {};
}

SheetTable OdsReader::sheet(int index) const
{
    ContentWalk walk(m_contentXml);
    for (int i = 0; walk.nextTable(); ++i) {
        if (i == index)
            return TableReader(walk.part(), tableName(walk.part().xml(), i)).read();
        walk.part().xml().skipCurrentElement();
    }
    walk.part().check();
    throw Error(QStringLiteral("skoroszyt nie ma arkusza nr %1").arg(index + 1));
}
