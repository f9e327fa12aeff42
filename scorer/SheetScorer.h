#pragma once

#include <QByteArray>
#include <QStringList>

// Scores a whole results sheet, as a spreadsheet exports it, with the calculator's norms:
//
//   bytes -> text (UTF-8 with or without BOM, or Windows-1250) -> separator (a first line
//   "sep=;", or the one under which the header shows) -> table -> header row (title rows may
//   stand above it) -> age group and raw results of every row -> NormScorer -> points columns
//   -> table -> bytes in the input's encoding, separator and line ends
//
// Every input row and column stays as it was; after each result column comes its points column.
// No window is needed: a program with one may call it as the command line does.

struct ScoredSheet
{
    QByteArray bytes;
    // One message per refused cell ("wiersz 7, kolumna "Krzyżowy": "abc" nie jest liczbą") or
    // row ("wiersz 7: 4 pola, nagłówek ma 3, ..."); the points of such a cell or row stay empty.
    // Rows count as a spreadsheet shows them: the first row of the table is 1.
    QStringList refusals;
    // How many of the refusals are whole rows.
    int refusedRows = 0;
    // Columns that are not scored because their names only resemble a test's ("wiersz 1, kolumna
    // "Podzielność": ...").
    QStringList warnings;
};

// Raises Error for a sheet that cannot be scored at all: a workbook rather than a text, not a
// text, not a table, or without an age column or any result column.
ScoredSheet scoreSheet(const QByteArray& input);
