#pragma once

#include <QString>
#include <array>

// Scores a raw result against the built-in norm table. The six thresholds of the last row
// loaded stay here from one scoring to the next; they are all zero at the start.
class NormScorer
{
public:
    // Loads the row of the age group (12, 14 or 16) and the test (0 to 5) and bands the result:
    // ascending for tests 0 to 3, descending for the others. An unknown age group or test
    // loads nothing, so the previous thresholds band the result.
    int ScoreResult(int ageGroup, int testIndex, float rawResult);

    // Parses a row of numbers, each ended by "/", into the thresholds in order; the numbers of
    // the two reaction tests (index 0 and 1) are hundredths. Raises Error for a row that is not
    // such a list of at most six numbers, and then keeps the thresholds as they were.
    void LoadNormRow(const QString& row, int testIndex);

    // Points from 6 (best) to 0 for a lower-is-better and a higher-is-better test. A result on
    // the first threshold scores 5, one on any other threshold falls into the weaker band.
    int BandAscending(float rawResult) const;
    int BandDescending(float rawResult) const;

    // T1 to T6 at positions 0 to 5.
    const std::array<float, 6>& Thresholds() const { return m_thresholds; }

private:
    std::array<float, 6> m_thresholds {};
};
