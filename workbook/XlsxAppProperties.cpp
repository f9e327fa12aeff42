#include "XlsxAppProperties.h"

#include "XmlEdit.h"
#include "XmlText.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

namespace {

// [from, to) in the part's text.
struct Span
{
    qsizetype from = -1;
    qsizetype to = -1;
};

struct Edit
{
    Span span;
    QString text;
};

// The text with the edits made (they do not overlap).
QString edited(QString text, QList<Edit> edits)
{
    std::sort(edits.begin(), edits.end(),
        [](const Edit& a, const Edit& b) { return a.span.from > b.span.from; });
    for (const Edit& edit : edits)
        text.replace(edit.span.from, edit.span.to - edit.span.from, edit.text);
    return text;
}

bool isText(QStringView kind)
{
    return kind == u"lpstr" || kind == u"lpwstr" || kind == u"bstr";
}

bool isInteger(QStringView kind)
{
    static const QStringList kinds { "i1", "i2", "i4", "i8", "int", "ui1", "ui2", "ui4", "ui8",
        "uint" };
    return kinds.contains(kind);
}

// A leaf value of a vector: a name or a count, its text and where that text stands.
struct Value
{
    bool text = false;
    QString content;
    Span span; // of the content in a heading pair; of the whole element in the titles
};

// What docProps/app.xml says of the parts: the groups (a name and a count) of HeadingPairs and
// the titles of TitlesOfParts, in the order of the groups.
struct Listing
{
    QList<Value> headings;
    QList<Value> titles;
    Span titlesTag; // the start tag of TitlesOfParts' vector
    QString titlesName; // its qualified name
    QString titleKind; // lpstr or lpwstr, as its baseType says
};

std::optional<Listing> listingIn(const QString& text)
{
    Listing listing;
    QXmlStreamReader xml(text);
    QStringList path; // local names from the root
    std::optional<Value> leaf;
    bool inTitles = false;
    int headingLists = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The reader's offset is exact at the end of a tag it has read.
        const qsizetype end = qsizetype(xml.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            // A name or a count is plain text.
            if (leaf)
                return std::nullopt;
            const qsizetype start = text.lastIndexOf(u'<', end - 1);
            const bool empty = text.mid(start, end - start).endsWith(QStringLiteral("/>"));
            path << xml.name().toString();
            const QStringList heading { "HeadingPairs", "vector", "variant" };
            const QStringList titles { "TitlesOfParts", "vector" };
            if (path.size() == 3 && path.mid(1) == QStringList { "HeadingPairs", "vector" }) {
                // Two lists would not say which is true.
                if (++headingLists > 1)
                    return std::nullopt;
            } else if (path.size() == 3 && path.mid(1) == titles) {
                if (listing.titlesTag.from >= 0)
                    return std::nullopt;
                inTitles = true;
                listing.titlesTag = { start, end };
                listing.titlesName = xml.qualifiedName().toString();
                listing.titleKind = xml.attributes().value(QStringLiteral("baseType")).toString();
            } else if ((path.size() == 5 && path.mid(1, 3) == heading)
                || (path.size() == 4 && path.mid(1, 2) == titles)) {
                if (!isText(xml.name()) && !isInteger(xml.name()))
                    return std::nullopt;
                leaf = Value { isText(xml.name()), QString(),
                    inTitles ? Span { start, end } : Span { end, end } };
                if (empty) {
                    (inTitles ? listing.titles : listing.headings) << *leaf;
                    leaf.reset();
                }
            }
        } else if (token == QXmlStreamReader::Characters && leaf) {
            leaf->content += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (leaf) {
                const qsizetype endTag = text.lastIndexOf(u"</", end - 1);
                if (inTitles)
                    leaf->span.to = end;
                else
                    leaf->span.to = endTag;
                (inTitles ? listing.titles : listing.headings) << *leaf;
                leaf.reset();
            }
            if (path.size() == 3 && inTitles)
                inTitles = false;
            path.removeLast();
        }
    }
    if (xml.hasError() || listing.titlesTag.from < 0 || listing.headings.size() % 2 != 0)
        return std::nullopt;
    qsizetype counted = 0;
    for (qsizetype i = 0; i < listing.headings.size(); i += 2) {
        bool number = false;
        const qsizetype count = listing.headings[i + 1].content.trimmed().toLongLong(&number);
        if (!listing.headings[i].text || listing.headings[i + 1].text || !number || count < 0
            || count > listing.titles.size() - counted)
            return std::nullopt;
        counted += count;
    }
    // Titles that the groups do not count out cannot be told apart.
    if (counted != listing.titles.size())
        return std::nullopt;
    return listing;
}

} // namespace

QByteArray appPropertiesListing(
    const QByteArray& app, const QStringList& known, const QStringList& worksheets)
{
    const std::optional<QString> text = exactText(app);
    const std::optional<Listing> listing = text ? listingIn(*text) : std::nullopt;
    if (!listing)
        return app;

    // The worksheets' group: its index among the groups, its first title and its count.
    qsizetype group = -1, first = 0, count = 0;
    for (int pass = 0; pass < 2 && group < 0; ++pass) {
        qsizetype title = 0;
        for (qsizetype i = 0; i < listing->headings.size() / 2; ++i) {
            const qsizetype size = listing->headings[2 * i + 1].content.trimmed().toLongLong();
            const auto titles = listing->titles.mid(title, size);
            const bool named = listing->headings[2 * i].content.trimmed() == u"Worksheets";
            const bool allKnown = size > 0
                && std::all_of(titles.begin(), titles.end(),
                    [&](const Value& value) { return known.contains(value.content); });
            if (pass == 0 ? named : allKnown) {
                group = i;
                first = title;
                count = size;
                break;
            }
            title += size;
        }
    }
    if (group < 0)
        return app;
    QStringList listed;
    for (const Value& value : listing->titles.mid(first, count))
        listed << value.content;
    if (listed == worksheets)
        return app;

    const QString prefix = listing->titlesName.left(listing->titlesName.size() - 6);
    const QString kind
        = listing->titleKind == u"lpwstr" ? QStringLiteral("lpwstr") : QStringLiteral("lpstr");
    QString titles;
    for (const QString& name : worksheets)
        titles += QStringLiteral("<%1%2>%3</%1%2>").arg(prefix, kind, xmlEscaped(name));
    const Span titlesSpan = count > 0
        ? Span { listing->titles[first].span.from, listing->titles[first + count - 1].span.to }
        : first > 0
        ? Span { listing->titles[first - 1].span.to, listing->titles[first - 1].span.to }
        : Span { listing->titlesTag.to, listing->titlesTag.to };
    const Span tagSpan = listing->titlesTag;
    const std::optional<QString> tag = withAttributeValue(
        text->mid(tagSpan.from, tagSpan.to - tagSpan.from), QStringLiteral("size"),
        QString::number(listing->titles.size() - count + worksheets.size()));
    if (!tag)
        return app;
    return edited(*text,
        { { listing->headings[2 * group + 1].span, QString::number(worksheets.size()) },
            { titlesSpan, titles }, { tagSpan, *tag } })
        .toUtf8();
}
