#pragma once

#include "CsvTable.h"

#include <QString>
#include <array>

// The columns of a results sheet the scorer reads, found by their header names.

// A header name as it is compared: lower case, without Polish letters or other accents, without
// blanks, every dash a hyphen ("Podzielność  Uwagi" and "podzielnosc uwagi" both give
// "podzielnoscuwagi").
QString foldName(const QString& name);

struct SheetColumns
{
    // Positions in the header; -1 for a column the sheet does not have.
    int age = -1;
    std::array<int, 6> tests { -1, -1, -1, -1, -1, -1 }; // by test index

    int testCount() const;
};

// Finds the age column ("Wiek") and the result column of every test by its name in the
// calculator's list. Raises Error when a column comes twice or a points column is there already
// (the sheet was scored before).
SheetColumns findColumns(const CsvRecord& header);

// How many of the header's fields name a column the scorer reads; never raises.
int knownColumnCount(const CsvRecord& header);
