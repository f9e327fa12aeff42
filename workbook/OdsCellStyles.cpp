#include "OdsCellStyles.h"

#include "OdfNamespaces.h"
#include "SheetFormat.h"
#include "XmlEdit.h"

#include <QXmlStreamReader>

namespace {

const QString FoNamespace
    = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
// A character of LibreOffice's default font (Liberation Sans, 10 pt) is about 0.2 cm wide.
constexpr double CentimetresPerCharacter = 0.21;

bool isOffice(const QXmlStreamReader& xml, QStringView name)
{
    return xml.namespaceUri() == OdfNamespace::Office && xml.name() == name;
}

// The automatic styles as the text holds them: the list, or where one goes, and the styles in it.
class AutomaticStyles
{
public:
    explicit AutomaticStyles(QString content)
        : m_content(std::move(content))
    { }

    bool read()
    {
        QXmlStreamReader xml(m_content);
        int depth = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            const qsizetype end = qsizetype(xml.characterOffset());
            if (depth == 1)
                m_office = prefixOf(xml.namespaceDeclarations());
            if (depth == 2 && isOffice(xml, u"body") && m_insertAt < 0)
                m_insertAt = m_content.lastIndexOf(u'<', end - 1);
            if (depth == 2 && isOffice(xml, u"automatic-styles"))
                m_listed = true;
        }
        if (xml.hasError() || m_insertAt < 0)
            return false;
        if (!m_listed)
            return true;
        const std::optional<ElementChildren> list = childrenOf(m_content,
            [](const QXmlStreamReader& xml) { return isOffice(xml, u"automatic-styles"); });
        if (!list)
            return false;
        m_list = list->element;
        for (const ElementSpan& style : list->children)
            m_styles << m_content.mid(style.from, style.to - style.from);
        return true;
    }

    // The name of a style of that family and body: the kit's own there already, or added under
    // the first free name from `base`.
    QString add(const QString& base, const QString& family, const QString& body)
    {
        for (int number = 1;; ++number) {
            const QString name = number == 1 ? base : base + QString::number(number);
            const QString style = styleXml(name, family, body);
            if (m_styles.contains(style))
                return name;
            const QString named = QStringLiteral("style:name=\"%1\"").arg(name);
            const bool taken = std::any_of(m_styles.begin(), m_styles.end(),
                [&](const QString& each) { return each.contains(named); });
            if (!taken) {
                m_styles << style;
                m_added += style;
                return name;
            }
        }
    }

    QString content() const
    {
        if (m_added.isEmpty())
            return m_content;
        if (m_listed)
            return withContentAppended(m_content, m_list, m_added);
        return m_content.left(m_insertAt)
            + QStringLiteral("<%1automatic-styles>%2</%1automatic-styles>").arg(m_office, m_added)
            + m_content.mid(m_insertAt);
    }

private:
    static QString prefixOf(const QXmlStreamNamespaceDeclarations& declarations)
    {
        for (const QXmlStreamNamespaceDeclaration& declaration : declarations) {
            if (declaration.namespaceUri() == OdfNamespace::Office)
                return declaration.prefix().toString() + u':';
        }
        return QString();
    }

    // Each style declares the prefixes it uses: the document may bind them otherwise, or not.
    static QString styleXml(const QString& name, const QString& family, const QString& body)
    {
        return QStringLiteral("<style:style xmlns:style=\"%1\" xmlns:fo=\"%2\" style:name=\"%3\" "
                              "style:family=\"%4\">%5</style:style>")
            .arg(OdfNamespace::Style, FoNamespace, name, family, body);
    }

    QString m_content;
    QString m_office;
    bool m_listed = false;
    ElementSpan m_list;
    qsizetype m_insertAt = -1;
    QStringList m_styles;
    QString m_added;
};

} // namespace

std::optional<OdsCellStyles> withKitStyles(const QString& content, const QList<double>& widths)
{
    AutomaticStyles styles(content);
    if (!styles.read())
        return std::nullopt;
    const QString bold = QStringLiteral("<style:text-properties fo:font-weight=\"bold\" "
                                        "style:font-weight-asian=\"bold\" "
                                        "style:font-weight-complex=\"bold\"/>");
    const QString fill
        = QStringLiteral("<style:table-cell-properties fo:background-color=\"#%1\"/>")
              .arg(QString::fromUtf16(PointsFill).toLower());
    const QString cell = QStringLiteral("table-cell");
    OdsCellStyles result;
    result.header = styles.add(QStringLiteral("KamtNaglowek"), cell, bold);
    result.points = styles.add(QStringLiteral("KamtPunkty"), cell, fill);
    result.pointsHeader = styles.add(QStringLiteral("KamtNaglowekPunkty"), cell, fill + bold);
    for (const double width : widths)
        result.columns << styles.add(QStringLiteral("KamtKolumna"), QStringLiteral("table-column"),
            QStringLiteral("<style:table-column-properties style:column-width=\"%1cm\"/>")
                .arg(QString::number(width * CentimetresPerCharacter, 'f', 2)));
    result.content = styles.content();
    return result;
}
