#pragma once

#include "ClassSheet.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

// A column's name a word a line, as the table's header and the printed one show it; a word of
// one or two letters ("i", "z", "-") stays with the word after it.
QString wrappedHeader(const QString& name);

// The scored sheet for a table view: the pupils' rows numbered as the spreadsheet numbers them,
// the points after each result and a total. A refused cell is marked three ways, so that no one
// depends on colour alone: a red background, a warning icon, and "odrzucona" in its accessible
// text; its message is its tooltip and its accessible description. A total that leaves a test out
// (a result refused or missing) is marked with an information icon and italics, "niepełna: brak
// ..." in its tooltip and its accessible text.
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // decimalSeparator is asked whenever a number is shown; the program passes the user's.
    explicit SheetTableModel(std::function<QChar()> decimalSeparator, QObject* parent = nullptr);

    void setSheet(const ClassSheet* sheet);
    const ClassSheet* sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString markOf(int row, int column) const;
    QString accessibleText(int row, int column) const;

    std::function<QChar()> m_decimalSeparator;
    const ClassSheet* m_sheet = nullptr;
    QIcon m_refusedIcon;
    QIcon m_incompleteIcon;
};
