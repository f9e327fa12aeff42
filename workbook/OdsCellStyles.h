#pragma once

#include <QList>
#include <QString>
#include <optional>

// The kit's automatic styles in an .ods's content.xml: a bold header cell, the light fill of the
// points columns' cells, both at once, and a column style for each width. Added to the
// document's automatic styles after hers; a style of the kit's name that is already there
// letter for letter (from the kit's earlier save) is used again, and one of that name that is
// not takes the next free name. Every other byte stays.
struct OdsCellStyles
{
    QString content; // the text of content.xml with them
    QString header, points, pointsHeader; // names of the cell styles
    QList<QString> columns; // the name of each column's style
};

// `widths` in characters of the sheet's font. Nothing for a text that is not XML or has no
// office:body.
std::optional<OdsCellStyles> withKitStyles(const QString& content, const QList<double>& widths);
