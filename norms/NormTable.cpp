/*
 * Holds the norms as text, one array of rows per age group, and hands them out by age group and
 * test index. The same index gives a test its place in testNames() and in all three arrays, so a
 * test added or moved has to change in every one of them, together with TestCount. Values outside
 * the table give an empty text, not an error.
 */
#include "NormTable.h"

#include <array>

namespace {

// Both the size of the arrays and the upper limit that normRow checks.
constexpr int TestCount = 6;

// Reaction tests in hundredths of a second, the others in the test's own points. Tests 0 to 3
// ascend (lower is better), tests 4 and 5 descend (higher is better).
constexpr std::array<const char*, TestCount> Rows12 = {
    "21/24/26/29/30/33/",
    "35/43/47/55/59/67/",
    "75/83/87/94/98/106/",
    "96/108/114/127/133/146/",
    "80/67/60/47/41/28/",
    "82/70/64/52/45/33/",
};
constexpr std::array<const char*, TestCount> Rows14 = {
    "19/22/24/27/28/31/",
    "28/36/40/48/52/60/",
    "63/70/74/82/86/94/",
    "74/87/93/106/112/125/",
    "87/74/68/54/48/35/",
    "84/72/66/54/48/36/",
};
constexpr std::array<const char*, TestCount> Rows16 = {
    "18/21/22/25/27/30/",
    "25/33/37/44/48/56/",
    "56/64/68/76/80/87/",
    "66/79/85/98/104/117/",
    "98/85/78/65/59/46/",
    "86/74/68/56/50/38/",
};

} // namespace

QStringList testNames()
{
    return {
        QStringLiteral("Reakcja prosta"),
        QStringLiteral("Reakcja złożona"),
        QStringLiteral("Piórkowski"),
        QStringLiteral("Krzyżowy"),
        QStringLiteral("Podzielność uwagi"),
        QStringLiteral("Orientacja - postrzeganie"),
    };
}

QString ageGroupCaption(int ageGroup)
{
    switch (ageGroup) {
    case AgeGroup12:
        return QStringLiteral("12 lat i młodsi");
    case AgeGroup14:
        return QStringLiteral("13, 14 i 15 lat");
    case AgeGroup16:
        return QStringLiteral("16 lat i starsi");
    default:
        return {};
    }
}

QString normRow(int ageGroup, int testIndex)
{
    // Checked first, because the arrays below are indexed without a check of their own. For
    // example, age group 14 and test 2 give "63/70/74/82/86/94/".
    if (testIndex < 0 || testIndex >= TestCount)
        return {};
    switch (ageGroup) {
    case AgeGroup12:
        return QString::fromLatin1(Rows12[testIndex]);
    case AgeGroup14:
        return QString::fromLatin1(Rows14[testIndex]);
    case AgeGroup16:
        return QString::fromLatin1(Rows16[testIndex]);
    default:
        return {};
    }
}
