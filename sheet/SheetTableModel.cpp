#include "SheetTableModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStyle>

namespace {

const QColor RefusedBackground(255, 205, 205);
const QColor PointsBackground(226, 238, 255);
const QColor RefusedText(0, 0, 0);

} // namespace

// A word a line; a word of one or two letters ("i", "z") stays with the word after it.
QString wrappedHeader(const QString& name)
{
    QStringList lines;
    QString pending;
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        pending += pending.isEmpty() ? word : u' ' + word;
        if (word.size() > 2) {
            lines << pending;
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        lines << pending;
    return lines.join(u'\n');
}

SheetTableModel::SheetTableModel(std::function<QChar()> decimalSeparator, QObject* parent)
    : QAbstractTableModel(parent)
    , m_decimalSeparator(std::move(decimalSeparator))
    , m_refusedIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
    , m_incompleteIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation))
{ }

void SheetTableModel::setSheet(const ClassSheet* sheet)
{
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
}

int SheetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_sheet ? 0 : m_sheet->rowCount();
}

int SheetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_sheet ? 0 : m_sheet->columnCount();
}

// What marks a cell: the refusal of a refused cell, the note of an incomplete total; empty for
// neither.
QString SheetTableModel::markOf(int row, int column) const
{
    if (column == m_sheet->totalColumn())
        return m_sheet->incompleteNote(row);
    return m_sheet->refusalAt(row, column);
}

QString SheetTableModel::accessibleText(int row, int column) const
{
    const QString text = m_sheet->cellText(row, column, m_decimalSeparator());
    if (column == m_sheet->totalColumn()) {
        const QString note = m_sheet->incompleteNote(row);
        if (note.isEmpty())
            return text;
        return text.isEmpty() ? note : text + QStringLiteral(", ") + note;
    }
    if (m_sheet->refusalAt(row, column).isEmpty())
        return text;
    return text.isEmpty() ? QStringLiteral("odrzucona") : text + QStringLiteral(" (odrzucona)");
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_sheet || !index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool points = m_sheet->isPointsColumn(column) || column == m_sheet->totalColumn();
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet->cellText(row, column, m_decimalSeparator());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString mark = markOf(row, column);
        return mark.isEmpty() ? QVariant() : QVariant(mark);
    }
    case Qt::AccessibleTextRole:
        return accessibleText(row, column);
    case Qt::DecorationRole:
        if (markOf(row, column).isEmpty())
            return {};
        return column == m_sheet->totalColumn() ? m_incompleteIcon : m_refusedIcon;
    case Qt::BackgroundRole:
        if (!m_sheet->refusalAt(row, column).isEmpty())
            return QBrush(RefusedBackground);
        return points ? QVariant(QBrush(PointsBackground)) : QVariant();
    case Qt::ForegroundRole:
        // Dark text on the light backgrounds also under a dark desktop theme.
        return points || !m_sheet->refusalAt(row, column).isEmpty() ? QVariant(QBrush(RefusedText))
                                                                    : QVariant();
    case Qt::FontRole:
        if (column == m_sheet->totalColumn()) {
            QFont font;
            font.setBold(true);
            // An incomplete total is set apart by its shape too, not by its icon alone.
            font.setItalic(m_sheet->isTotalIncomplete(row));
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (m_sheet->isNumberCell(row, column))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_sheet || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        // A word a line: the many columns of a class's sheet fit the window better, and the
        // points column is no wider than its result's. Read aloud, the name is one line.
        const QString name = m_sheet->headerText(section);
        return role == Qt::DisplayRole ? wrappedHeader(name) : name;
    }
    return QString::number(m_sheet->rowNumber(section));
}
