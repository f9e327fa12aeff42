#pragma once

#include "CsvTable.h"

#include <QChar>
#include <QList>
#include <QString>

// How a results sheet is laid out: which separator its CSV text uses, and which of its first
// rows is the header (title rows may stand above it).

// Where a table's header is.
struct SheetLayout
{
    QChar separator = u';';
    int firstRow = 0; // 1 after a "sep=" line, which is no row of the sheet
    int headerRow = 0; // a record of the table
};

// Where the header of a table read with `separator` is: the first of its first rows that names
// the age and a result column, else the first that names any column the scorer reads, else the
// first row.
int findHeaderRow(const QList<CsvRecord>& records, int firstRow = 0);

// How a sheet's CSV text is laid out: the declared separator or the one under which the header
// shows best (';' where they show alike), and the header row. Raises Error for a "sep=" line of
// a separator not read.
SheetLayout csvLayoutOf(const QString& text);
