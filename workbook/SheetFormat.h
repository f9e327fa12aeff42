#pragma once

#include "WorkbookCell.h"

#include <QList>

// How the kit's points sheet is laid out for a reader's eye, in either format: its header row
// (the first row that holds anything) in bold and frozen with every row above it, each column
// wide enough for its header and its cells, and the points columns told apart by a light fill.
struct SheetFormat
{
    QList<int> pointsColumns; // from 0
};

// The rows' header: the first row holding a cell with something in it; -1 for none.
int headerRowOf(const QList<QList<WorkbookCell>>& rows);

// The width each column needs, in characters of the sheet's font: its longest line, a bold
// header counted a little wider, within a width a spreadsheet window shows whole.
QList<double> columnWidthsOf(const QList<QList<WorkbookCell>>& rows);

// The light fill of the points columns, as RGB hex digits.
inline constexpr char16_t PointsFill[] = u"E2EFDA";
