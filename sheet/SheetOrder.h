#pragma once

#include "ClassSheet.h"

#include <QCollator>
#include <QSortFilterProxyModel>

// The order of a class's pupils sorted by one column: numbers (results, points, totals) by their
// value, texts (names) by the user's language's collation (in Polish "Ł" after "L"), numbers
// before texts, and an empty cell after every filled one in either direction, so that pupils
// without a result never head the list. Pupils alike keep the sheet's order.
// Whether the row `left` of the sheet goes before the row `right`.
bool goesBefore(const ClassSheet& sheet, int column, int left, int right, const QCollator& collator,
    Qt::SortOrder order);

// The table's rows sorted as above; sorted by no column (-1), in the sheet's order.
class SheetSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit SheetSortModel(QObject* parent = nullptr);

    void setCollator(const QCollator& collator) { m_collator = collator; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator m_collator;
};
