/*
 * A selection becomes clipboard text in two steps: selectedRows fills out a rectangle of display
 * texts, and tabSeparated flattens it, cleaning each cell through oneLine.
 */
#include "TableCopy.h"

#include <QSet>
#include <algorithm>

namespace {

QString oneLine(QString text)
{
    // Replacing the pair first makes "a\r\nb" into "a b"; the loop alone would leave two spaces.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

} // namespace

QList<QStringList> selectedRows(
    const QAbstractItemModel& model, const QModelIndexList& selected, const QList<int>& columnOrder)
{
    QSet<int> rowSet;
    QSet<int> columnSet;
    QSet<std::pair<int, int>> cells;
    for (const QModelIndex& index : selected) {
        rowSet.insert(index.row());
        columnSet.insert(index.column());
        cells.insert({ index.row(), index.column() });
    }
    QList<int> rows(rowSet.begin(), rowSet.end());
    std::sort(rows.begin(), rows.end());
    // A selected column that columnOrder leaves out is dropped here, cells and header alike.
    QList<int> columns;
    for (const int column : columnOrder) {
        if (columnSet.contains(column))
            columns << column;
    }
    QList<QStringList> lines;
    // This counts rows, not cells: one selected cell in each row is enough for headers. An empty
    // selection gives none, even in an empty model.
    if (!rows.isEmpty() && rows.size() == model.rowCount()) {
        QStringList header;
        for (const int column : columns)
            header << model.headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
        lines << header;
    }
    for (const int row : rows) {
        QStringList line;
        for (const int column : columns) {
            // Selecting only (0,0) and (1,1) gives two lines of two cells, so columns stay
            // aligned.
            line << (cells.contains({ row, column })
                    ? model.index(row, column).data(Qt::DisplayRole).toString()
                    : QString());
        }
        lines << line;
    }
    return lines;
}

QString tabSeparated(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells << oneLine(cell);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}
