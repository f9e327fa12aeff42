#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A cell's place in a sheet, counted from 0; named as spreadsheets name it ("C5" is row 4,
// column 2).
struct CellAddress
{
    qint64 row = 0;
    qint64 column = 0;

    QString name() const;

    // Reads a name such as "C5" or "$C$5"; nothing for anything else or a place beyond
    // WorkbookLimits' rows and columns.
    static std::optional<CellAddress> parse(QStringView name);

    bool operator==(const CellAddress&) const = default;
};

// "A", ..., "Z", "AA", ... for columns 0, 1, ...
QString columnName(qint64 column);
