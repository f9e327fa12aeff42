#include "SheetLayout.h"

#include "SheetColumns.h"
#include "core/Error.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace {

// The header may have title rows above it; it is looked for among this many first rows.
constexpr int HeaderSearchRows = 10;
constexpr std::array<QChar, 3> Separators { u';', u',', u'\t' };

// A first line "sep=;" (Excel writes and honours it) names the separator; that line stays in
// the sheet, so that Excel reads the scored sheet right too, and is not a row of it.
std::optional<QChar> declaredSeparator(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    const QString line = text.left(end);
    if (line.size() != 5 || !line.startsWith(QStringLiteral("sep="), Qt::CaseInsensitive))
        return std::nullopt;
    const QChar separator = line[4];
    if (std::find(Separators.begin(), Separators.end(), separator) == Separators.end())
        throw Error(QStringLiteral("pierwszy wiersz \"%1\" wybiera separator \"%2\"; kamt-punkty "
                                   "czyta tylko \";\", \",\" i tabulator")
                        .arg(line, separator));
    return separator;
}

// Where the header is in the head of a sheet read with one separator, and how well it shows:
// a full header (age and a result) before one with any known column before none; then more
// known columns, then more fields.
struct HeaderGuess
{
    int row = 0;
    bool full = false;
    int known = 0;
    qsizetype fields = 0;

    bool betterThan(const HeaderGuess& other) const
    {
        return std::tuple(full, known, fields) > std::tuple(other.full, other.known, other.fields);
    }
};

HeaderGuess headerIn(const QList<CsvRecord>& head, int firstRow)
{
    auto guess = [&](int row, bool full) {
        return HeaderGuess { row, full, knownColumnCount(head[row]), head[row].size() };
    };
    for (int row = firstRow; row < head.size(); ++row) {
        if (isFullHeader(head[row]))
            return guess(row, true);
    }
    for (int row = firstRow; row < head.size(); ++row) {
        if (knownColumnCount(head[row]) > 0)
            return guess(row, false);
    }
    if (firstRow < head.size())
        return guess(firstRow, false);
    return HeaderGuess { firstRow, false, 0, 0 };
}

} // namespace

int findHeaderRow(const QList<CsvRecord>& records, int firstRow)
{
    return headerIn(records.mid(0, firstRow + HeaderSearchRows), firstRow).row;
}

SheetLayout csvLayoutOf(const QString& text)
{
    const std::optional<QChar> declared = declaredSeparator(text);
    const int firstRow = declared ? 1 : 0;
    SheetLayout best { declared.value_or(Separators.front()), firstRow, firstRow };
    std::optional<HeaderGuess> bestGuess;
    for (const QChar separator : Separators) {
        if (declared && separator != *declared)
            continue;
        const HeaderGuess guess
            = headerIn(readCsvHead(text, separator, firstRow + HeaderSearchRows), firstRow);
        if (!bestGuess || guess.betterThan(*bestGuess)) {
            best = { separator, firstRow, guess.row };
            bestGuess = guess;
        }
    }
    return best;
}
