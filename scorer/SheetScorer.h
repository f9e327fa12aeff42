#pragma once

#include "CsvTable.h"
#include "SheetLayout.h"
#include "WorkbookReader.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

// Scores a whole results sheet with the calculator's norms:
//
//   CSV bytes -> text (UTF-8 with or without BOM, or Windows-1250) -> separator (a first line
//   "sep=;", or the one under which the header shows) -> table
//   workbook bytes (.ods, .xlsx) -> one sheet's cells by value -> table
//   table -> header row (title rows may stand above it) -> age group and raw results of every
//   row -> NormScorer -> points columns -> table -> bytes (see SheetSource.h)
//
// Every input row and column stays as it was; after each result column comes its points column.
// Points columns of an earlier scoring, right after their result columns, are replaced. No
// window is needed: a program with one calls scoreTable and reads the cells' points from it.

// A refused cell or row, placed in the scored table.
struct SheetRefusal
{
    int record = 0;
    int column = -1; // -1: the whole row
    // "wiersz 7, kolumna "Krzyżowy": "abc" nie jest liczbą", "wiersz 7: 4 pola, nagłówek ma 3,
    // ..."; rows count as a spreadsheet shows them: the first row of the table is 1.
    QString message;
};

constexpr int TestCount = 6;
using TestPoints = std::array<std::optional<int>, TestCount>;

struct ScoredTable
{
    // The input table with a points column after each result column.
    CsvTable table;
    SheetLayout layout;
    // Columns of the scored table; -1 where the sheet has no such test.
    int ageColumn = -1;
    std::array<int, TestCount> resultColumns { -1, -1, -1, -1, -1, -1 };
    std::array<int, TestCount> pointsColumns { -1, -1, -1, -1, -1, -1 };
    // The input column each column of the scored table comes from; -1 for a points column.
    QList<int> sourceColumns;
    // The points of every record by test; nothing for the header, the rows above it, and a cell
    // that is empty or refused.
    QList<TestPoints> points;
    QList<SheetRefusal> refusals;
    // How many of the refusals are whole rows.
    int refusedRows = 0;
    // Columns that are not scored because their names only resemble a test's ("wiersz 1, kolumna
    // "Podzielność": ...").
    QStringList warnings;

    QStringList refusalMessages() const;
    // The row number a spreadsheet shows for a record.
    int rowNumber(int record) const { return record + 1 - layout.firstRow; }
};

// Scores a table whose header is where the layout says. Raises Error for a header without an age
// column or any result column, with a column twice, or with a points column out of place.
ScoredTable scoreTable(const CsvTable& table, const SheetLayout& layout);

struct ScoredSheet
{
    QByteArray bytes;
    QStringList refusals;
    int refusedRows = 0;
    QStringList warnings;
};

struct SheetSource;

// Scores a sheet given as a file's bytes: CSV, or the sheet at sheetIndex (by default the one
// the workbook opens on) of an .ods or .xlsx workbook, written as CSV (see SheetSource.h).
// Raises Error for a sheet that cannot be scored at all: not a text or workbook, not a table, or
// without an age column or any result column.
ScoredSheet scoreSheet(const QByteArray& input, int sheetIndex = ActiveSheet);
// The same for a sheet already read.
ScoredSheet scoreSource(const SheetSource& source);
