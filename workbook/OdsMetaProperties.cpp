#include "OdsMetaProperties.h"

#include "OdfNamespaces.h"
#include "WorkbookLimits.h"
#include "XmlEdit.h"

#include <QXmlStreamReader>
#include <optional>

QByteArray metaCounting(const QByteArray& meta, int tables, qint64 cellsAdded)
{
    const std::optional<QString> text = exactText(meta);
    if (!text)
        return meta;
    QXmlStreamReader xml(*text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement
            || xml.namespaceUri() != OdfNamespace::Meta || xml.name() != u"document-statistic")
            continue;
        const qsizetype end = qsizetype(xml.characterOffset());
        const qsizetype start = text->lastIndexOf(u'<', end - 1);
        QString tag = text->mid(start, end - start);
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.namespaceUri() != OdfNamespace::Meta)
                continue;
            bool number = false;
            const qint64 count = attribute.value().toLongLong(&number);
            std::optional<QString> counted;
            if (attribute.name() == u"table-count")
                counted = withAttributeValue(
                    tag, attribute.qualifiedName().toString(), QString::number(tables));
            else if (attribute.name() == u"cell-count" && number && count >= 0
                && count <= WorkbookLimits::Cells * 1024 && count + cellsAdded >= 0)
                counted = withAttributeValue(
                    tag, attribute.qualifiedName().toString(), QString::number(count + cellsAdded));
            if (counted)
                tag = *counted;
        }
        return (text->left(start) + tag + text->mid(end)).toUtf8();
    }
    return meta;
}
