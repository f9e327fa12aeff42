/*
 * Turns a raw result into 0 to 6 points. ScoreResult fetches the norm row, LoadNormRow parses it
 * into the six thresholds, and one of the two band functions compares the result with them. The
 * thresholds are kept between calls, so the row has to be loaded before the banding.
 */
#include "NormScorer.h"

#include "NormTable.h"
#include "core/Error.h"

#include <algorithm>
#include <limits>

namespace {

// Accepts ASCII digits only, so a sign, a decimal point or an empty piece, as in "21//24/", makes
// the row invalid.
bool isDecimalNumber(const QString& piece)
{
    return !piece.isEmpty()
        && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool inHundredths(int testIndex)
{
    return testIndex == 0 || testIndex == 1;
}

} // namespace

int NormScorer::ScoreResult(int ageGroup, int testIndex, float rawResult)
{
    const QString row = normRow(ageGroup, testIndex);
    if (!row.isEmpty())
        LoadNormRow(row, testIndex);
    return testIndex < 4 ? BandAscending(rawResult) : BandDescending(rawResult);
}

void NormScorer::LoadNormRow(const QString& row, int testIndex)
{
    // Parsing fills a copy, so an Error halfway leaves the thresholds untouched. A row of fewer
    // than six numbers keeps the old values at the end.
    std::array<float, 6> loaded = m_thresholds;
    size_t n = 0;
    QString piece;
    for (const QChar c : row) {
        if (c != u'/') {
            piece += c;
            continue;
        }
        if (n == loaded.size() || !isDecimalNumber(piece))
            throw Error(QStringLiteral("Błędny wiersz normy: %1").arg(row));
        // Divide in double, then round once to single precision, so that a result typed as
        // the same decimal (0,21) compares equal to the threshold.
        double value = piece.toDouble();
        if (inHundredths(testIndex))
            value /= 100;
        // Tested before the cast, because converting a double beyond the float range is undefined.
        if (value > std::numeric_limits<float>::max())
            throw Error(QStringLiteral("Błędny wiersz normy: %1").arg(row));
        loaded[n++] = static_cast<float>(value);
        piece.clear();
    }
    m_thresholds = loaded;
}

int NormScorer::BandAscending(float rawResult) const
{
    const std::array<float, 6>& t = m_thresholds;
    if (rawResult < t[0])
        return 6;
    if (rawResult == t[0])
        return 5;
    // With 0.21, 0.24, 0.26, 0.29, 0.30 and 0.33, a result of 0.25 lies above t[1] and not above
    // t[2], so k is 3 and the score 4. A result of 0.33 scores 1, and 0.34 matches no band and
    // scores 0.
    for (int k = 6; k >= 2; --k) {
        if (t[k - 2] < rawResult && rawResult <= t[k - 1])
            return 7 - k;
    }
    return 0;
}

int NormScorer::BandDescending(float rawResult) const
{
    const std::array<float, 6>& t = m_thresholds;
    if (rawResult > t[0])
        return 6;
    if (rawResult == t[0])
        return 5;
    // With 80, 67, 60, 47, 41 and 28, a result of 60 reaches t[2] but not t[1], so k is 3 and the
    // score 4; 28 scores 1 and 27 scores 0.
    for (int k = 6; k >= 2; --k) {
        if (t[k - 1] <= rawResult && rawResult < t[k - 2])
            return 7 - k;
    }
    return 0;
}
