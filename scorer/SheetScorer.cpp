#include "SheetScorer.h"

#include "AnsiText.h"
#include "CsvTable.h"
#include "Error.h"
#include "FloatConvert.h"
#include "NormScorer.h"
#include "NormTable.h"
#include "SheetColumns.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const QString PointsSuffix = QStringLiteral(" pkt");
constexpr int OldestAge = 120;

constexpr std::array<int, 3> AgeGroups { AgeGroup12, AgeGroup14, AgeGroup16 };

// The header line decides: the separator under which it names more of the scorer's columns, then
// the one that splits it into more fields; ';' where both agree.
QChar separatorOf(const QString& text)
{
    std::optional<QChar> best;
    int bestKnown = -1;
    qsizetype bestFields = -1;
    std::optional<Error> firstError;
    for (const QChar separator : { u';', u',' }) {
        CsvRecord header;
        try {
            header = readCsvFirstRecord(text, separator);
        } catch (const Error& error) {
            if (!firstError)
                firstError = error;
            continue;
        }
        const int known = knownColumnCount(header);
        if (known > bestKnown || (known == bestKnown && header.size() > bestFields)) {
            best = separator;
            bestKnown = known;
            bestFields = header.size();
        }
    }
    if (!best)
        throw *firstError;
    return *best;
}

// An age in whole years (1 to 120) or the caption of an age group, as the calculator shows it.
std::optional<int> ageGroupOf(const QString& cell)
{
    const QString text = cell.trimmed();
    bool whole = !text.isEmpty() && text.size() <= 3;
    for (const QChar c : text)
        whole = whole && c >= u'0' && c <= u'9';
    if (whole) {
        const int years = text.toInt();
        if (years < 1 || years > OldestAge)
            return std::nullopt;
        return years <= 12 ? AgeGroup12 : years <= 15 ? AgeGroup14 : AgeGroup16;
    }
    for (const int group : AgeGroups) {
        if (foldName(text) == foldName(ageGroupCaption(group)))
            return group;
    }
    return std::nullopt;
}

// A raw result with a decimal comma or point, read and rounded as the calculator reads what is
// typed into it. A spreadsheet cell may also carry tabs or no-break spaces around the number.
std::optional<float> rawResultOf(const QString& cell)
{
    const QString number = cell.trimmed();
    if (const std::optional<float> value = tryStrToFloat(number, u','))
        return value;
    return tryStrToFloat(number, u'.');
}

// A number of seconds for a message; QString::number, unlike the C library, ignores the
// process locale.
QString seconds(double value, QChar decimal)
{
    return QString::number(value, 'g', 15).replace(u'.', decimal);
}

bool isEmptyCell(const QString& text)
{
    return text.trimmed().isEmpty();
}

class SheetScoring
{
public:
    SheetScoring(const CsvTable& table, QChar separator)
        : m_table(table)
        , m_separator(separator)
        , m_header(table.records.first())
        , m_columns(findColumns(m_header))
    {
        if (m_columns.age < 0)
            throw Error(QStringLiteral(
                "w pierwszym wierszu (nagłówku) nie ma kolumny \"Wiek\" z wiekiem w latach "
                "lub grupą wiekową"));
        if (m_columns.testCount() == 0)
            throw Error(QStringLiteral("w pierwszym wierszu (nagłówku) nie ma żadnej kolumny "
                                       "wyniku; nazwy kolumn to: \"%1\"")
                            .arg(testNames().join(QStringLiteral("\", \""))));
    }

    CsvTable scored()
    {
        CsvTable out = m_table;
        out.records.clear();
        CsvRecord header;
        for (qsizetype column = 0; column < m_header.size(); ++column) {
            header << m_header[column];
            if (testAt(column) >= 0)
                header << CsvField { m_header[column].text.trimmed() + PointsSuffix,
                    m_header[column].quoted };
        }
        out.records << header;
        for (qsizetype row = 1; row < m_table.records.size(); ++row)
            out.records << scoredRecord(int(row));
        return out;
    }

    const QStringList& refusals() const { return m_refusals; }

private:
    int testAt(qsizetype column) const
    {
        for (int test = 0; test < int(m_columns.tests.size()); ++test) {
            if (m_columns.tests[test] == column)
                return test;
        }
        return -1;
    }

    CsvRecord scoredRecord(int row)
    {
        CsvRecord record = m_table.records[row];
        // A blank line stays a blank line.
        if (record.size() == 1 && record.first() == CsvField {})
            return record;
        while (record.size() < m_header.size())
            record << CsvField {};

        const std::optional<int> ageGroup = rowAgeGroup(row, record);
        CsvRecord out;
        for (qsizetype column = 0; column < record.size(); ++column) {
            out << record[column];
            const int test = testAt(column);
            if (test < 0)
                continue;
            const std::optional<int> points = score(row, test, record[column].text, ageGroup);
            out << CsvField { points ? QString::number(*points) : QString(), false };
        }
        return out;
    }

    // The age group of the row; nothing, with a message, if the row has results but no age
    // the scorer can read.
    std::optional<int> rowAgeGroup(int row, const CsvRecord& record)
    {
        const QString& age = record[m_columns.age].text;
        const std::optional<int> group = ageGroupOf(age);
        if (group)
            return group;
        bool hasResults = false;
        for (const int column : m_columns.tests)
            hasResults = hasResults || (column >= 0 && !isEmptyCell(record[column].text));
        if (!hasResults)
            return std::nullopt;
        if (isEmptyCell(age)) {
            refuse(row, m_columns.age,
                QStringLiteral("brak wieku; wyniki tego wiersza nie są liczone"));
        } else {
            QStringList captions;
            for (const int group : AgeGroups)
                captions << ageGroupCaption(group);
            refuse(row, m_columns.age,
                QStringLiteral("\"%1\" nie jest wiekiem w latach (1 do %2) ani grupą wiekową "
                               "(\"%3\"); wyniki tego wiersza nie są liczone")
                    .arg(age)
                    .arg(OldestAge)
                    .arg(captions.join(QStringLiteral("\", \""))));
        }
        return std::nullopt;
    }

    std::optional<int> score(int row, int test, const QString& cell, std::optional<int> ageGroup)
    {
        if (isEmptyCell(cell))
            return std::nullopt;
        const int column = m_columns.tests[test];
        const std::optional<float> rawResult = rawResultOf(cell);
        if (!rawResult) {
            refuse(row, column, QStringLiteral("\"%1\" nie jest liczbą").arg(cell));
            return std::nullopt;
        }
        // The reaction program reports seconds; 287 is a time typed in milliseconds, and as
        // seconds it would score 0 without a word.
        const bool reaction = test == 0 || test == 1;
        if (reaction && *rawResult >= 100 && std::floor(*rawResult) == *rawResult) {
            const QChar decimal = m_separator == u';' ? u',' : u'.';
            refuse(row, column,
                QStringLiteral("\"%1\" to chyba milisekundy; czas reakcji wpisz w sekundach (%2)")
                    .arg(cell, seconds(double(*rawResult) / 1000, decimal)));
            return std::nullopt;
        }
        if (!ageGroup)
            return std::nullopt;
        return m_scorer.ScoreResult(*ageGroup, test, *rawResult);
    }

    void refuse(int row, int column, const QString& what)
    {
        m_refusals << QStringLiteral("wiersz %1, kolumna \"%2\": %3")
                          .arg(row + 1)
                          .arg(m_header[column].text.trimmed(), what);
    }

    const CsvTable& m_table;
    const QChar m_separator;
    const CsvRecord& m_header;
    const SheetColumns m_columns;
    NormScorer m_scorer;
    QStringList m_refusals;
};

} // namespace

ScoredSheet scoreSheet(const QByteArray& input)
{
    // decodeAnsiText ends a text at a zero byte; here that would drop the rest of the sheet.
    if (input.contains('\0'))
        throw Error(QStringLiteral("plik zawiera bajty zerowe, więc nie jest tekstem CSV (może "
                                   "to UTF-16?); zapisz arkusz jako CSV w UTF-8"));
    const AnsiEncoding encoding = ansiEncodingOf(input);
    const bool byteOrderMark = encoding == AnsiEncoding::Utf8 && input.startsWith(ByteOrderMark);
    const QString text = decodeAnsiText(input);
    if (text.trimmed().isEmpty())
        throw Error(QStringLiteral("arkusz jest pusty"));

    const QChar separator = separatorOf(text);
    const CsvTable table = readCsv(text, separator);
    SheetScoring scoring(table, separator);
    const CsvTable scored = scoring.scored();

    ScoredSheet result;
    if (byteOrderMark)
        result.bytes = ByteOrderMark;
    result.bytes += encodeAnsiText(writeCsv(scored, separator), encoding);
    result.refusals = scoring.refusals();
    return result;
}
