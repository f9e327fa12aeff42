#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <functional>
#include <optional>

// Small edits of an XML part's text that keep every byte outside them: elements found by a
// test on their start tag, removed, or something put last inside an element. Offsets are
// into the decoded text.

// [from, to) of one element in the text, its tags included.
struct ElementSpan
{
    qsizetype from = -1;
    qsizetype to = -1;
    bool empty = false; // written as <x/>: nothing can be put inside it as it is
};

// The elements whose start tag `wanted` accepts (the reader stands on that start tag), in the
// order of the text; an element inside one found is not looked at. Empty for malformed XML
// (`ok` then false).
QList<ElementSpan> elementSpans(
    const QString& text, const std::function<bool(const QXmlStreamReader&)>& wanted, bool* ok);

// The first element that `wanted` accepts and its element children, each [from, to) in the
// text; nothing where there is none or the XML is malformed.
struct ElementChildren
{
    ElementSpan element;
    QList<ElementSpan> children;
};
std::optional<ElementChildren> childrenOf(
    const QString& text, const std::function<bool(const QXmlStreamReader&)>& wanted);

// The text without those elements (they do not overlap).
QString withoutSpans(QString text, QList<ElementSpan> spans);

// The text with `content` put last inside the element of that span: before its end tag, or,
// for an element written empty (<x a="1"/>), into it written out with an end tag of its own
// qualified name.
QString withContentAppended(const QString& text, const ElementSpan& span, const QString& content);

// The prefix, with its colon, of the first element of that local name ("" if it has none).
QString prefixOfElement(const QString& text, QStringView localName);

// The part's text, where decoding and encoding it again gives its very bytes; nothing where it
// does not (a byte-order mark, bytes that are not UTF-8): then no byte of it may be written anew.
std::optional<QString> exactText(const QByteArray& part);

// A start tag's text with the value of its attribute of that qualified name replaced, in the
// quotes it had; nothing where the tag has no such attribute.
std::optional<QString> withAttributeValue(
    const QString& tag, const QString& qualifiedName, const QString& value);

// Whether the text is namespace-well-formed XML: every prefix used is declared where it is
// used. A QXmlStreamReader reports an undeclared prefix as an error.
bool isNamespaceWellFormed(const QByteArray& xml, QString* error = nullptr);
