/*
 * Turns a scored class sheet into one HTML string and renders it through QTextDocument, onto a
 * given paged device or into PDF bytes held in memory. Both routes share the same path: pdf() sets
 * up a writer and hands it to printOn(), which lays out what html() returns. The chosen rows and
 * columns shape only the pupils' table; the footnote and the summary below it are computed from
 * the whole sheet. Nothing is cached, so each call reads the referenced sheet again, and the sheet
 * must outlive the object.
 */
#include "ClassPrint.h"

#include "SheetTableModel.h"
#include "core/NumberFormat.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// Must stay one less than the size of TestSummary::counts: the headings run from 0 to 6, seven
// columns for the seven counts written under them.
constexpr int HighestPoints = 6;

// Takes plain text and escapes it here, so callers must not escape it first. The three arguments
// are filled in one pass, so a "%1" inside a pupil's cell is printed as it stands.
QString cell(const QString& tag, const QString& text, bool number)
{
    return QStringLiteral("<%1 align=\"%2\">%3</%1>")
        .arg(tag, number ? QStringLiteral("right") : QStringLiteral("left"), text.toHtmlEscaped());
}

} // namespace

// A word a line, so that a narrow column breaks its name between words, never inside one; a
// points column, which follows its result's, is just "pkt": the page holds every test's pair.
QString ClassPrint::headerHtml(int column) const
{
    if (sheet.isPointsColumn(column))
        return QStringLiteral("pkt");
    // Escaping comes before the line breaks are put in; the other way round the <br> tags
    // themselves would be escaped and printed as text.
    return wrappedHeader(sheet.headerText(column))
        .toHtmlEscaped()
        .replace(u'\n', QStringLiteral("<br>"));
}

// Returns plain text: html() escapes it for the heading, while pdf() uses it unescaped as the
// document's title property.
QString ClassPrint::title() const
{
    QString text = QStringLiteral("Punkty klasy: %1").arg(QFileInfo(file).fileName());
    if (sheet.isWorkbook())
        text += QStringLiteral(", arkusz „%1”")
                    .arg(sheet.source().sheetNames.value(sheet.source().sheetIndex));
    return text + QStringLiteral(", %1").arg(date.toString(QStringLiteral("dd.MM.yyyy")));
}

QString ClassPrint::html() const
{
    QString html = QStringLiteral("<html><body><h3>%1</h3>").arg(title().toHtmlEscaped());
    // The header row is repeated by the layout on every page the table spans; a row of a pupil
    // is a single line (no wrapping), so a page breaks only between pupils.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>");
    for (const int column : columns)
        html += QStringLiteral("<th align=\"left\">%1</th>").arg(headerHtml(column));
    html += QStringLiteral("</tr></thead><tbody>");
    for (const int row : rows) {
        html += QStringLiteral("<tr style=\"white-space: nowrap\">");
        for (const int column : columns) {
            QString text = sheet.cellText(row, column, decimal);
            // The asterisk refers to the footnote under the table, which appears when at least one
            // total is incomplete.
            if (column == sheet.totalColumn() && sheet.isTotalIncomplete(row))
                text += u'*';
            html += cell(QStringLiteral("td"), text, sheet.isNumberCell(row, column));
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
    const int incomplete = sheet.incompleteTotals();
    if (incomplete > 0)
        html += QStringLiteral("<p>* Suma niepełna (brak wyniku albo wynik odrzucony): %1 z %2 "
                               "uczniów.</p>")
                    .arg(incomplete)
                    .arg(sheet.rowCount());

    html += QStringLiteral("<h4>Podsumowanie</h4><table border=\"1\" cellspacing=\"0\" "
                           "cellpadding=\"2\"><thead><tr><th align=\"left\">Test</th>");
    for (int points = 0; points <= HighestPoints; ++points)
        html += QStringLiteral("<th align=\"right\">%1 pkt</th>").arg(points);
    html += QStringLiteral("<th align=\"right\">Średnia</th><th align=\"right\">Bez wyniku</th>"
                           "<th align=\"right\">Niepoliczone</th></tr></thead><tbody>");
    // Each row must fill the headings above in their order: name, seven counts, mean, missing,
    // refused, eleven cells in all.
    for (const TestSummary& summary : sheet.summary()) {
        html += QStringLiteral("<tr style=\"white-space: nowrap\">")
            + cell(QStringLiteral("td"), summary.name, false);
        for (const int count : summary.counts)
            html += cell(QStringLiteral("td"), QString::number(count), true);
        // A test without a mean gets an empty cell, which keeps the later cells under their
        // headings.
        html += cell(QStringLiteral("td"),
            summary.mean ? formatFixed(*summary.mean, 2, decimal) : QString(), true);
        html += cell(QStringLiteral("td"), QString::number(summary.missing), true);
        html += cell(QStringLiteral("td"), QString::number(summary.refused), true);
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table></body></html>");
    return html;
}

void ClassPrint::printOn(QPagedPaintDevice& device) const
{
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    document.setHtml(html());
    document.print(&device);
}

QByteArray ClassPrint::pdf() const
{
    QByteArray bytes;
    {
        // The writer refers to the buffer and the buffer to the bytes; this scope destroys both,
        // the writer first, before the bytes are returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("ArkuszKAMT"));
        // The page layout has to be set before printOn(), which breaks the pages by the device's
        // size.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        printOn(writer);
    }
    return bytes;
}
