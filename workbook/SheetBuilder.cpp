/*
 * Collects cells into rows of uneven length and notes merged areas apart, then makes both into one
 * rectangular table. put and merge can come in any order, because covered cells are emptied only
 * in table(), on a copy. That copy leaves the builder unchanged, so more cells can follow and
 * table() can be called again.
 */
#include "SheetBuilder.h"

#include "CellAddress.h"
#include "WorkbookLimits.h"
#include "core/Error.h"

#include <algorithm>

SheetBuilder::SheetBuilder(const QString& sheetName)
    : m_sheetName(sheetName)
{ }

void SheetBuilder::tooLarge() const
{
    throw Error(QStringLiteral("arkusz „%1” jest za duży: ma ponad %2 komórek od A1 do ostatniej "
                               "wypełnionej (arkusz klasy ma ich kilkaset)")
                    .arg(m_sheetName)
                    .arg(WorkbookLimits::Cells));
}

void SheetBuilder::put(qint64 row, qint64 column, const WorkbookCell& cell)
{
    // Returns before the range check, so an empty cell neither raises an error nor clears a cell
    // placed earlier.
    if (cell.isEmpty())
        return;
    if (row < 0 || column < 0 || row >= WorkbookLimits::Rows || column >= WorkbookLimits::Columns)
        throw Error(QStringLiteral("arkusz „%1”: komórka w wierszu %2, kolumnie %3 leży poza "
                                   "arkuszem (skoroszyt jest uszkodzony)")
                        .arg(m_sheetName)
                        .arg(row + 1)
                        .arg(column + 1));
    const qint64 rowCount = std::max<qint64>(m_rows.size(), row + 1);
    const qint64 columnCount = std::max(m_lastColumn, column) + 1;
    // The limit is on the rectangle from A1, not on the cells filled: cells at (0, 9) and (999, 0)
    // count as 1000 * 10 = 10000. It is tested before the resize, so one far cell cannot claim the
    // memory first.
    if (rowCount * columnCount > WorkbookLimits::Cells)
        tooLarge();
    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    QList<WorkbookCell>& cells = m_rows[row];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = cell;
    m_lastColumn = std::max(m_lastColumn, column);
}

void SheetBuilder::merge(qint64 row, qint64 column, qint64 rowCount, qint64 columnCount)
{
    // Unlike a cell in put, an area that starts outside the grid is ignored without an error, as
    // is one of a single cell.
    if (row < 0 || column < 0 || row >= WorkbookLimits::Rows || column >= WorkbookLimits::Columns
        || rowCount < 1 || columnCount < 1 || (rowCount == 1 && columnCount == 1))
        return;
    // A merge cannot reach past the grid; cutting it there keeps the arithmetic in range.
    rowCount = std::min(rowCount, WorkbookLimits::Rows - row);
    columnCount = std::min(columnCount, WorkbookLimits::Columns - column);
    // Areas take memory without adding cells, so their number needs a limit of its own.
    if (m_merged.size() >= WorkbookLimits::Cells)
        tooLarge();
    m_merged << CellRange { int(row), int(column), int(rowCount), int(columnCount) };
}

SheetTable SheetBuilder::table() const
{
    QList<QList<WorkbookCell>> rows = m_rows;

    // Empty the covered cells first: the table then ends where the sheet shows something.
    // Merged areas of a sound file do not overlap, so together they cover no more than the
    // kept cells; more work than that means a file that was made to cost it.
    qint64 budget = WorkbookLimits::Cells;
    for (const CellRange& range : m_merged) {
        // Rows and cells past those kept hold nothing to empty, so a huge area costs only its
        // overlap with them.
        const qint64 lastRow = std::min<qint64>(range.row + qint64(range.rowCount), rows.size());
        for (qint64 r = range.row; r < lastRow; ++r) {
            QList<WorkbookCell>& cells = rows[r];
            const qint64 lastColumn
                = std::min<qint64>(range.column + qint64(range.columnCount), cells.size());
            for (qint64 c = range.column; c < lastColumn; ++c) {
                if (r == range.row && c == range.column)
                    continue;
                // One budget serves all areas, and a cell covered twice is paid for twice.
                if (--budget < 0)
                    throw Error(QStringLiteral("arkusz „%1”: scalone obszary komórek nachodzą na "
                                               "siebie (skoroszyt jest uszkodzony)")
                                    .arg(m_sheetName));
                cells[c] = WorkbookCell {};
            }
        }
    }

    qsizetype rowCount = 0;
    qsizetype columnCount = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The first filled cell from the right settles a row; a row without one changes nothing,
        // so empty rows at the end fall away. With text in A1 and B1 and A1:B1 merged, B1 is
        // already empty here and the table is 1 by 1.
        for (qsizetype c = rows[r].size() - 1; c >= 0; --c) {
            if (!rows[r][c].isEmpty()) {
                rowCount = r + 1;
                columnCount = std::max(columnCount, c + 1);
                break;
            }
        }
    }

    SheetTable table;
    table.columnCount = int(columnCount);
    rows.resize(rowCount);
    for (QList<WorkbookCell>& cells : rows)
        cells.resize(columnCount);
    table.rows = rows;
    for (const CellRange& range : m_merged) {
        if (range.row >= rowCount || range.column >= columnCount)
            continue;
        const CellRange cut { range.row, range.column,
            int(std::min<qint64>(range.rowCount, rowCount - range.row)),
            int(std::min<qint64>(range.columnCount, columnCount - range.column)) };
        // Cutting can leave a single cell, which is no longer a merge: A1:B1 in a table one column
        // wide is dropped.
        if (cut.rowCount > 1 || cut.columnCount > 1)
            table.merged << cut;
    }
    return table;
}
