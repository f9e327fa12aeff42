#include "SheetFormat.h"

#include <algorithm>

namespace {

// A bold character is about a tenth wider than a regular one.
constexpr double BoldWidth = 1.1;
// Narrower than this, a column of one-digit points is hard to hit with the mouse; wider, a note
// would push the other columns out of the window.
constexpr double NarrowestColumn = 6;
constexpr double WidestColumn = 60;

double lengthOf(const WorkbookCell& cell)
{
    qsizetype longest = 0;
    for (const QStringView line : QStringView(cell.value).split(u'\n'))
        longest = std::max(longest, line.size());
    return double(longest);
}

} // namespace

int headerRowOf(const QList<QList<WorkbookCell>>& rows)
{
    for (int row = 0; row < rows.size(); ++row) {
        if (std::any_of(rows[row].begin(), rows[row].end(),
                [](const WorkbookCell& cell) { return !cell.isEmpty(); }))
            return row;
    }
    return -1;
}

QList<double> columnWidthsOf(const QList<QList<WorkbookCell>>& rows)
{
    const int header = headerRowOf(rows);
    QList<double> widths;
    for (int row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            if (widths.size() <= column)
                widths.resize(column + 1, NarrowestColumn);
            const double length
                = lengthOf(rows[row][column]) * (row == header ? BoldWidth : 1.0) + 1;
            widths[column] = std::clamp(length, widths[column], WidestColumn);
        }
    }
    return widths;
}
