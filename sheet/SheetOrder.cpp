#include "SheetOrder.h"

#include "SheetTableModel.h"

#include <optional>

namespace {

// A cell's value to sort by: its number, or nothing for a text. A CSV sheet's results are texts
// that read as numbers, with a comma or a point.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Negative, zero or positive as the left cell comes before, with or after the right one in
// ascending order; both filled.
int compareFilled(const QString& leftText, const QString& rightText, const QCollator& collator)
{
    const std::optional<double> leftNumber = numberOf(leftText);
    const std::optional<double> rightNumber = numberOf(rightText);
    if (leftNumber && rightNumber)
        return *leftNumber < *rightNumber ? -1 : (*rightNumber < *leftNumber ? 1 : 0);
    if (leftNumber || rightNumber)
        return leftNumber ? -1 : 1;
    return collator.compare(leftText, rightText);
}

} // namespace

bool goesBefore(const ClassSheet& sheet, int column, int left, int right, const QCollator& collator,
    Qt::SortOrder order)
{
    // The decimal separator does not matter: both texts are read back with the same one.
    const QString leftText = sheet.cellText(left, column, u'.').trimmed();
    const QString rightText = sheet.cellText(right, column, u'.').trimmed();
    if (leftText.isEmpty() || rightText.isEmpty())
        return !leftText.isEmpty() && rightText.isEmpty();
    const int comparison = compareFilled(leftText, rightText, collator);
    return order == Qt::AscendingOrder ? comparison < 0 : comparison > 0;
}

SheetSortModel::SheetSortModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{ }

bool SheetSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* model = qobject_cast<const SheetTableModel*>(sourceModel());
    const ClassSheet* sheet = model ? model->sheet() : nullptr;
    if (!sheet)
        return false;
    // The proxy sorts by this in ascending order and reverses it for descending; goesBefore
    // already says what comes first in the order asked, so a descending sort asks it reversed.
    const int column = left.column();
    if (sortOrder() == Qt::AscendingOrder)
        return goesBefore(*sheet, column, left.row(), right.row(), m_collator, sortOrder());
    return goesBefore(*sheet, column, right.row(), left.row(), m_collator, sortOrder());
}
