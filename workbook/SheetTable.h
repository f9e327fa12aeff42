#pragma once

#include "WorkbookCell.h"

#include <QList>
#include <QStringList>

// An area of merged cells: its top-left cell and its size.
struct CellRange
{
    int row = 0;
    int column = 0;
    int rowCount = 1;
    int columnCount = 1;

    bool operator==(const CellRange&) const = default;
};

// A sheet read by value, as a rectangle. Row 0 is the spreadsheet's row 1 and column 0 its
// column A, so that a row or column named in a message is the one the spreadsheet shows; the
// table ends with the last row and the last column that hold something, and every row has
// columnCount cells. A merged area shows its value in its top-left cell; its other cells are
// empty, as a spreadsheet shows them.
struct SheetTable
{
    QList<QList<WorkbookCell>> rows;
    int columnCount = 0;
    // Merged areas that begin inside the table, cut to it.
    QList<CellRange> merged;

    // The value of every cell, row by row.
    QList<QStringList> texts() const;
};
