#pragma once

#include "SheetTable.h"

#include <QString>

// Gathers a sheet's cells as a reader finds them (in any order, with gaps) and gives the
// rectangular table. Raises Error as soon as the cells would pass WorkbookLimits, so that a
// hostile file costs no more than a large real one.
class SheetBuilder
{
public:
    explicit SheetBuilder(const QString& sheetName);

    // Places a cell; an empty one is not kept. A second cell at the same place replaces the first.
    void put(qint64 row, qint64 column, const WorkbookCell& cell);
    // Notes a merged area; cells inside it other than its top-left one end up empty.
    void merge(qint64 row, qint64 column, qint64 rowCount, qint64 columnCount);

    SheetTable table() const;

private:
    [[noreturn]] void tooLarge() const;

    QString m_sheetName;
    QList<QList<WorkbookCell>> m_rows; // only up to the last cell kept in each
    qint64 m_lastColumn = -1;
    QList<CellRange> m_merged;
};
