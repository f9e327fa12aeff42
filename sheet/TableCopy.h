#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>

// The cells of a table's selection as a spreadsheet pastes them: a line a row, the cells apart
// by tabs. The cells are the texts the table shows, so numbers carry the user's decimal
// separator and a Polish spreadsheet takes them for numbers.

// The selected cells as rows: the rows in the table's order, the columns in `columnOrder` (the
// order they are seen in); a cell between selected ones but not selected itself is empty. When
// every row of the table is selected, the columns' headers (their one-line names) come first.
QList<QStringList> selectedRows(const QAbstractItemModel& model, const QModelIndexList& selected,
    const QList<int>& columnOrder);

// Rows as tab-separated text, each line ended by a line break. A tab or a line break inside a
// cell would split it, so it is given as a space.
QString tabSeparated(const QList<QStringList>& rows);
