#include "XmlEdit.h"

#include <algorithm>

QList<ElementSpan> elementSpans(
    const QString& text, const std::function<bool(const QXmlStreamReader&)>& wanted, bool* ok)
{
    QList<ElementSpan> spans;
    QXmlStreamReader xml(text);
    int depth = 0;
    int foundDepth = -1; // of the element found and still open
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The offset is exact at the end of a tag read; no '<' stands inside a tag.
        const qsizetype end = qsizetype(xml.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (foundDepth >= 0 || !wanted(xml))
                continue;
            ElementSpan span;
            span.from = text.lastIndexOf(u'<', end - 1);
            span.empty = QStringView(text).mid(0, end).endsWith(u"/>");
            if (span.empty)
                span.to = end;
            else
                foundDepth = depth;
            spans << span;
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == foundDepth) {
                spans.last().to = end;
                foundDepth = -1;
            }
            --depth;
        }
    }
    if (ok)
        *ok = !xml.hasError();
    if (xml.hasError())
        return {};
    return spans;
}

QString withoutSpans(QString text, QList<ElementSpan> spans)
{
    std::sort(spans.begin(), spans.end(),
        [](const ElementSpan& a, const ElementSpan& b) { return a.from > b.from; });
    for (const ElementSpan& span : spans)
        text.remove(span.from, span.to - span.from);
    return text;
}

qsizetype endTagStart(const QString& text, QStringView localName)
{
    bool ok = false;
    const QList<ElementSpan> spans = elementSpans(
        text, [&](const QXmlStreamReader& xml) { return xml.name() == localName; }, &ok);
    if (spans.isEmpty() || spans.first().empty)
        return -1;
    return text.lastIndexOf(u"</", spans.first().to - 1);
}

QString prefixOfElement(const QString& text, QStringView localName)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != localName)
            continue;
        const QStringView qualified = xml.qualifiedName();
        return qualified.left(qualified.size() - localName.size()).toString();
    }
    return QString();
}

bool isNamespaceWellFormed(const QByteArray& bytes, QString* error)
{
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(true);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError() && error)
        *error = QStringLiteral("%1 (wiersz %2, znak %3)")
                     .arg(xml.errorString())
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber());
    return !xml.hasError();
}
