#include "OdsViewSettings.h"

#include "OdfNamespaces.h"
#include "XmlEdit.h"
#include "XmlText.h"

#include <QXmlStreamReader>

namespace {

bool isConfig(const QXmlStreamReader& xml, QStringView name)
{
    return xml.namespaceUri() == OdfNamespace::Config && xml.name() == name;
}

QString configName(const QXmlStreamReader& xml)
{
    return xml.attributes().value(OdfNamespace::Config, QStringLiteral("name")).toString();
}

// Where the sheets' views are, or where they go: the first "Tables" map of the first view, with
// the sheet's entry in it if it has one; else the first view, else the view settings.
struct ViewPlaces
{
    ElementSpan viewSettings, views, firstView, tables, entry;
    QString prefix; // of the config namespace, with its colon
};

ElementSpan spanAt(const QString& text, qsizetype end)
{
    const bool empty = QStringView(text).left(end).endsWith(u"/>");
    return { text.lastIndexOf(u'<', end - 1), empty ? end : -1, empty };
}

std::optional<ViewPlaces> viewPlacesIn(const QString& text, const QString& sheet)
{
    QXmlStreamReader xml(text);
    ViewPlaces found;
    QList<ElementSpan*> open; // by depth, the span of each element open, or none
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The offset is exact at the end of a tag read; no '<' stands inside a tag.
        const qsizetype end = qsizetype(xml.characterOffset());
        if (token == QXmlStreamReader::EndElement) {
            if (ElementSpan* span = open.takeLast(); span && !span->empty)
                span->to = end;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ElementSpan* span = nullptr;
        const QString name = configName(xml);
        const bool parentIsFirstView = !open.isEmpty() && open.last() == &found.firstView;
        const bool parentIsTables = !open.isEmpty() && open.last() == &found.tables;
        if (open.size() == 2 && isConfig(xml, u"config-item-set") && name == u"ooo:view-settings"
            && found.viewSettings.from < 0) {
            span = &found.viewSettings;
            const QStringView qualified = xml.qualifiedName();
            found.prefix = qualified.left(qualified.size() - xml.name().size()).toString();
        } else if (!open.isEmpty() && open.last() == &found.viewSettings
            && isConfig(xml, u"config-item-map-indexed") && name == u"Views"
            && found.views.from < 0) {
            span = &found.views;
        } else if (!open.isEmpty() && open.last() == &found.views && found.firstView.from < 0
            && isConfig(xml, u"config-item-map-entry")) {
            span = &found.firstView;
        } else if (parentIsFirstView && found.tables.from < 0
            && isConfig(xml, u"config-item-map-named") && name == u"Tables") {
            span = &found.tables;
        } else if (parentIsTables && found.entry.from < 0 && isConfig(xml, u"config-item-map-entry")
            && name == sheet) {
            span = &found.entry;
        }
        if (span)
            *span = spanAt(text, end);
        open << span;
    }
    if (xml.hasError() || found.viewSettings.from < 0)
        return std::nullopt;
    return found;
}

QString entryXml(const QString& p, const QString& sheet, int rows)
{
    const auto item = [&](const char* name, const char* type, int value) {
        return QStringLiteral("<%1config-item %1name=\"%2\" %1type=\"%3\">%4</%1config-item>")
            .arg(p, QLatin1StringView(name), QLatin1StringView(type))
            .arg(value);
    };
    // Mode 2 is a frozen split; the lower pane (2) is the active one, scrolled to the top.
    return QStringLiteral("<%1config-item-map-entry %1name=\"%2\">").arg(p, xmlEscaped(sheet))
        + item("CursorPositionX", "int", 0) + item("CursorPositionY", "int", rows)
        + item("HorizontalSplitMode", "short", 0) + item("VerticalSplitMode", "short", 2)
        + item("HorizontalSplitPosition", "int", 0) + item("VerticalSplitPosition", "int", rows)
        + item("ActiveSplitRange", "short", 2) + item("PositionLeft", "int", 0)
        + item("PositionRight", "int", 0) + item("PositionTop", "int", 0)
        + item("PositionBottom", "int", rows) + QStringLiteral("</%1config-item-map-entry>").arg(p);
}

} // namespace

QByteArray settingsWithFrozenRows(const QByteArray& settings, const QString& sheet, int rows)
{
    const std::optional<QString> text = exactText(settings);
    const std::optional<ViewPlaces> places = text ? viewPlacesIn(*text, sheet) : std::nullopt;
    if (!places)
        return settings;
    const QString& p = places->prefix;
    const QString entry = entryXml(p, sheet, rows);
    if (places->entry.from >= 0)
        return (text->left(places->entry.from) + entry + text->mid(places->entry.to)).toUtf8();
    if (places->tables.from >= 0)
        return withContentAppended(*text, places->tables, entry).toUtf8();
    const QString tables
        = QStringLiteral("<%1config-item-map-named %1name=\"Tables\">%2</%1config-item-map-named>")
              .arg(p, entry);
    if (places->firstView.from >= 0)
        return withContentAppended(*text, places->firstView, tables).toUtf8();
    // A file no spreadsheet window has shown yet (a conversion's) has no view: one is added, of
    // the name LibreOffice gives its first.
    const QString view
        = QStringLiteral("<%1config-item-map-indexed %1name=\"Views\"><%1config-item-map-entry>"
                         "<%1config-item %1name=\"ViewId\" %1type=\"string\">view1"
                         "</%1config-item>%2</%1config-item-map-entry></%1config-item-map-indexed>")
              .arg(p, tables);
    return withContentAppended(*text, places->viewSettings, view).toUtf8();
}
