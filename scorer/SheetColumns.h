#pragma once

#include "CsvTable.h"

#include <QList>
#include <QString>
#include <array>

// The columns of a results sheet the scorer reads, found by their header names.

// A header name as it is compared: lower case, without Polish letters or other accents, without
// blanks, every dash a hyphen ("Podzielność  Uwagi" and "podzielnosc uwagi" both give
// "podzielnoscuwagi").
QString foldName(const QString& name);

// A header that is not a test's name but looks like one ("Podzielność" for "Podzielność
// uwagi"): the scorer does not score it and says so.
struct SimilarColumn
{
    int column;
    QList<int> tests; // the test indexes it resembles
};

// The name without a unit or remark in brackets at its end: "Reakcja prosta (s)" gives
// "Reakcja prosta". Points ("(pkt)", "(punkty)") are not taken for such a remark.
QString withoutRemark(const QString& name);

// The header of the points column written after the result column `resultName`: the name
// without its remark, then "pkt" ("Reakcja prosta (s)" gives "Reakcja prosta pkt").
QString pointsColumnName(const QString& resultName);

struct SheetColumns
{
    // Positions in the header; -1 for a column the sheet does not have.
    int age = -1;
    std::array<int, 6> tests { -1, -1, -1, -1, -1, -1 }; // by test index
    // Points columns of an earlier scoring ("Krzyżowy pkt" right after "Krzyżowy"), by test
    // index: the scorer writes its own in their place.
    std::array<int, 6> points { -1, -1, -1, -1, -1, -1 };
    QList<SimilarColumn> similar;

    int testCount() const;
};

// Finds the age column ("Wiek") and the result column of every test by its name in the
// calculator's list; a unit or remark in brackets after the name is allowed ("Reakcja prosta
// (s)"). Notes every other column whose name resembles a test's: the same letters ("Orientacja
// postrzeganie"), the start of a test's name ("Podzielność"), a test's name with more around it
// ("Krzyżowy czas"), or a test's name with one or two letters wrong ("Krzyzowi"). A points column
// right after its test's result column is taken for the points of an earlier scoring. Raises
// Error when a column comes twice, or a points column stands anywhere else.
SheetColumns findColumns(const CsvRecord& header);

// How many of the header's fields name a column the scorer reads; never raises.
int knownColumnCount(const CsvRecord& header);

// Whether the header names the age column and at least one result column; never raises.
bool isFullHeader(const CsvRecord& header);
