#pragma once

#include <QByteArray>
#include <QStringList>

// Scores a whole results sheet, as a spreadsheet exports it, with the calculator's norms:
//
//   bytes -> text (UTF-8 with or without BOM, or Windows-1250) -> separator from the header
//   -> table -> age group and raw results of every row -> NormScorer -> points columns
//   -> table -> bytes in the input's encoding, separator and line ends
//
// Every input column stays as it was; after each result column comes its points column.

struct ScoredSheet
{
    QByteArray bytes;
    // One message per refused cell ("wiersz 7, kolumna "Krzyżowy": "abc" nie jest liczbą"); the
    // points of such a cell stay empty. Rows count as a spreadsheet shows them: the header is 1.
    QStringList refusals;
};

// Raises Error for a sheet that cannot be scored at all: not a text, not a table, or without
// an age column or any result column.
ScoredSheet scoreSheet(const QByteArray& input);
