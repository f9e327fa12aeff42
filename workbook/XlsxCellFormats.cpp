#include "XlsxCellFormats.h"

#include "SheetFormat.h"
#include "XmlEdit.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

std::function<bool(const QXmlStreamReader&)> named(QStringView localName)
{
    return [localName](const QXmlStreamReader& xml) { return xml.name() == localName; };
}

// The index of `child` among the children of the list of that name: the one written so
// already, or else the child appended and the list's count attribute (where it has one) made
// true. -1 where there is no such list.
int indexIn(QString& styles, QStringView list, const QString& child)
{
    const std::optional<ElementChildren> found = childrenOf(styles, named(list));
    if (!found)
        return -1;
    for (qsizetype index = 0; index < found->children.size(); ++index) {
        const ElementSpan& span = found->children[index];
        if (QStringView(styles).mid(span.from, span.to - span.from) == child)
            return int(index);
    }
    const qsizetype count = found->children.size();
    const ElementSpan element = found->element;
    styles = withContentAppended(styles, element, child);
    const qsizetype tagEnd = styles.indexOf(u'>', element.from) + 1;
    const QString tag = styles.mid(element.from, tagEnd - element.from);
    if (const std::optional<QString> counted
        = withAttributeValue(tag, QStringLiteral("count"), QString::number(count + 1)))
        styles.replace(element.from, tag.size(), *counted);
    return int(count);
}

// The workbook's first font (its default) made bold; nothing where it has none.
std::optional<QString> boldFont(const QString& styles, const QString& prefix)
{
    const std::optional<ElementChildren> fonts = childrenOf(styles, named(u"fonts"));
    if (!fonts || fonts->children.isEmpty())
        return std::nullopt;
    const ElementSpan first = fonts->children.first();
    const QString font = styles.mid(first.from, first.to - first.from);
    const QString bold = QStringLiteral("<%1b/>").arg(prefix);
    if (first.empty)
        return QStringLiteral("<%1font>%2</%1font>").arg(prefix, bold);
    // <b> comes first among a font's properties, and once.
    const qsizetype tagEnd = font.indexOf(u'>') + 1;
    if (font.contains(QRegularExpression(
            QStringLiteral("<%1b[\\s/>]").arg(QRegularExpression::escape(prefix)))))
        return font;
    return font.left(tagEnd) + bold + font.mid(tagEnd);
}

} // namespace

std::optional<XlsxCellFormats> withKitFormats(const QString& styles)
{
    const QString p = prefixOfElement(styles, u"fonts");
    const std::optional<ElementChildren> borders = childrenOf(styles, named(u"borders"));
    const std::optional<QString> font = boldFont(styles, p);
    if (!font || !borders || borders->children.isEmpty())
        return std::nullopt;
    // As Excel writes each format: based on the workbook's first cell style, where it has one.
    const std::optional<ElementChildren> cellStyles = childrenOf(styles, named(u"cellStyleXfs"));
    const QString based
        = cellStyles && !cellStyles->children.isEmpty() ? QStringLiteral(" xfId=\"0\"") : QString();
    XlsxCellFormats formats { styles };
    QString& text = formats.styles;
    const int bold = indexIn(text, u"fonts", *font);
    const int fill = indexIn(text, u"fills",
        QStringLiteral("<%1fill><%1patternFill patternType=\"solid\"><%1fgColor rgb=\"FF%2\"/>"
                       "<%1bgColor indexed=\"64\"/></%1patternFill></%1fill>")
            .arg(p, QString::fromUtf16(PointsFill)));
    if (bold < 0 || fill < 0)
        return std::nullopt;
    const auto format = [&](int fontId, int fillId) {
        return QStringLiteral(
            "<%1xf numFmtId=\"0\" fontId=\"%2\" fillId=\"%3\" borderId=\"0\"%4%5%6/>")
            .arg(p)
            .arg(fontId)
            .arg(fillId)
            .arg(based, fontId > 0 ? QStringLiteral(" applyFont=\"1\"") : QString(),
                fillId > 0 ? QStringLiteral(" applyFill=\"1\"") : QString());
    };
    formats.header = indexIn(text, u"cellXfs", format(bold, 0));
    formats.points = indexIn(text, u"cellXfs", format(0, fill));
    formats.pointsHeader = indexIn(text, u"cellXfs", format(bold, fill));
    if (formats.header < 0)
        return std::nullopt;
    return formats;
}
