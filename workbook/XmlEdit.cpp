#include "XmlEdit.h"

#include "XmlText.h"

#include <QRegularExpression>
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

std::optional<ElementChildren> childrenOf(
    const QString& text, const std::function<bool(const QXmlStreamReader&)>& wanted)
{
    QXmlStreamReader xml(text);
    std::optional<ElementChildren> found;
    int depth = 0;
    int foundDepth = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The offset is exact at the end of a tag read; no '<' stands inside a tag.
        const qsizetype end = qsizetype(xml.characterOffset());
        const qsizetype start = text.lastIndexOf(u'<', end - 1);
        const bool empty = QStringView(text).left(end).endsWith(u"/>");
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (!found && wanted(xml)) {
                found = ElementChildren { { start, empty ? end : -1, empty }, {} };
                foundDepth = depth;
            } else if (found && depth == foundDepth + 1) {
                found->children << ElementSpan { start, empty ? end : -1, empty };
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (found && depth == foundDepth + 1 && !found->children.last().empty)
                found->children.last().to = end;
            if (found && depth == foundDepth) {
                if (!found->element.empty)
                    found->element.to = end;
                foundDepth = -2; // closed: nothing more is looked at
            }
            --depth;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return found;
}

QString withoutSpans(QString text, QList<ElementSpan> spans)
{
    std::sort(spans.begin(), spans.end(),
        [](const ElementSpan& a, const ElementSpan& b) { return a.from > b.from; });
    for (const ElementSpan& span : spans)
        text.remove(span.from, span.to - span.from);
    return text;
}

QString withContentAppended(const QString& text, const ElementSpan& span, const QString& content)
{
    if (!span.empty) {
        const qsizetype endTag = text.lastIndexOf(u"</", span.to - 1);
        return text.left(endTag) + content + text.mid(endTag);
    }
    const QStringView tag = QStringView(text).mid(span.from, span.to - span.from);
    qsizetype nameEnd = 1;
    while (nameEnd < tag.size() && !tag[nameEnd].isSpace() && tag[nameEnd] != u'/')
        ++nameEnd;
    const QStringView name = tag.mid(1, nameEnd - 1);
    return text.left(span.from) + tag.chopped(2).toString() + u'>' + content + QStringLiteral("</")
        + name.toString() + u'>' + text.mid(span.to);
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

std::optional<QString> exactText(const QByteArray& part)
{
    QString text = QString::fromUtf8(part);
    if (text.toUtf8() != part)
        return std::nullopt;
    return text;
}

std::optional<QString> withAttributeValue(
    const QString& tag, const QString& qualifiedName, const QString& value)
{
    const QRegularExpression attribute(QStringLiteral("(\\s%1\\s*=\\s*)(\"[^\"]*\"|'[^']*')")
                                           .arg(QRegularExpression::escape(qualifiedName)));
    const QRegularExpressionMatch match = attribute.match(tag);
    if (!match.hasMatch())
        return std::nullopt;
    const QChar quote = match.captured(2).front();
    return QString(tag).replace(match.capturedStart(2), match.capturedLength(2),
        quote + xmlEscaped(value).replace(u'\'', QStringLiteral("&#39;")) + quote);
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
