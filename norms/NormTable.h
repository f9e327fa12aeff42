#pragma once

#include <QString>
#include <QStringList>

// The built-in norm table: one row of six thresholds for every test and age group.

// The six tests in the kit's order; the position is the test index.
QStringList testNames();

// The age group values and their captions.
constexpr int AgeGroup12 = 12; // "12 lat i młodsi"
constexpr int AgeGroup14 = 14; // "13, 14 i 15 lat"
constexpr int AgeGroup16 = 16; // "16 lat i starsi"

// The caption of an age group as the calculator shows it ("13, 14 i 15 lat"); an empty text for
// an unknown value.
QString ageGroupCaption(int ageGroup);

// The row of a test and age group as stored ("21/24/26/29/30/33/"); an empty text for an
// unknown age group or a test index outside 0 to 5.
QString normRow(int ageGroup, int testIndex);
