#include "SheetScorer.h"

#include "CsvTable.h"
#include "NormScorer.h"
#include "NormTable.h"
#include "PolishCount.h"
#include "SheetColumns.h"
#include "SheetSource.h"
#include "core/AnsiText.h"
#include "core/Error.h"
#include "core/FloatConvert.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int OldestAge = 120;
// No examinee reacts in 10 s or more; whatever such a number is, it is not a reaction time.
constexpr float LongestReaction = 10;

constexpr std::array<int, 3> AgeGroups { AgeGroup12, AgeGroup14, AgeGroup16 };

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

// The same number as written, for a message.
double exactValueOf(const QString& cell)
{
    const QString number = cell.trimmed();
    return tryStrToDouble(number, u',').value_or(tryStrToDouble(number, u'.').value_or(0));
}

// A number of seconds for a message; QString::number, unlike the C library, ignores the
// process locale.
QString seconds(double value, QChar decimal)
{
    return QString::number(value, 'g', 15).replace(u'.', decimal);
}

// The least plausible result of a test by its norms: a result better than the best band by a
// wide margin is no one's real result (a reaction of 0,02 s, Piórkowski 8 typed for 80). Below
// half of the best threshold of any age group where less is better, above twice it where more
// is better; every norm table's whole spread (best to worst threshold) is within a factor of
// two, so no result a pupil can reach is caught.
struct PlausibleLimit
{
    bool lessIsBetter = true;
    float bestThreshold = 0;
    float limit = 0;

    bool allows(float result) const { return lessIsBetter ? !(result < limit) : !(result > limit); }
};

PlausibleLimit plausibleLimitOf(int test)
{
    PlausibleLimit limit;
    limit.lessIsBetter = test < 4;
    NormScorer norms;
    bool first = true;
    for (const int group : AgeGroups) {
        norms.LoadNormRow(normRow(group, test), test);
        const float threshold = norms.Thresholds()[0];
        if (first
            || (limit.lessIsBetter ? threshold < limit.bestThreshold
                                   : threshold > limit.bestThreshold))
            limit.bestThreshold = threshold;
        first = false;
    }
    limit.limit = limit.lessIsBetter ? limit.bestThreshold / 2 : limit.bestThreshold * 2;
    return limit;
}

// A threshold of the norms (a float) as written in them: 0,09, not 0,0900000035762787.
QString normNumber(float value, QChar decimal)
{
    return QString::number(double(value), 'g', 6).replace(u'.', decimal);
}

bool isEmptyCell(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString quotedNames(const QList<int>& tests, const QString& conjunction)
{
    QStringList names;
    for (const int test : tests)
        names << u'"' + testNames()[test] + u'"';
    return names.join(conjunction);
}

class SheetScoring
{
public:
    SheetScoring(const CsvTable& table, const SheetLayout& layout)
        : m_table(table)
        , m_layout(layout)
        , m_header(table.records[layout.headerRow])
        , m_columns(findColumns(m_header))
    {
        const QString where = layout.headerRow == layout.firstRow
            ? QStringLiteral("w pierwszym wierszu (nagłówku)")
            : QStringLiteral("w wierszu %1 (nagłówku)").arg(rowNumber(layout.headerRow));
        if (m_columns.age < 0)
            throw Error(where
                + QStringLiteral(" nie ma kolumny \"Wiek\" z wiekiem w latach lub grupą wiekową"));
        if (m_columns.testCount() == 0) {
            QString message = where
                + QStringLiteral(" nie ma żadnej kolumny wyniku; nazwy kolumn to: \"%1\"")
                      .arg(testNames().join(QStringLiteral("\", \"")));
            for (const SimilarColumn& similar : m_columns.similar)
                message += QStringLiteral("; kolumna \"%1\" to nie jest nazwa testu: czy chodzi "
                                          "o %2?")
                               .arg(nameOf(similar.column),
                                   quotedNames(similar.tests, QStringLiteral(" albo ")));
            throw Error(message);
        }
        for (const SimilarColumn& similar : m_columns.similar)
            m_out.warnings << QStringLiteral("wiersz %1, kolumna \"%2\": to nie jest nazwa testu, "
                                             "więc kolumna nie jest liczona; czy chodzi o %3?")
                                  .arg(rowNumber(layout.headerRow))
                                  .arg(nameOf(similar.column),
                                      quotedNames(similar.tests, QStringLiteral(" albo ")));
        placeColumns();
    }

    ScoredTable scored()
    {
        m_out.table = m_table;
        m_out.layout = m_layout;
        m_out.points = QList<TestPoints>(m_table.records.size());
        CsvRecord header = withPoints(m_header, [&](int column) {
            return CsvField { pointsColumnName(m_header[column].text), m_header[column].quoted };
        });
        m_out.table.records[m_layout.headerRow] = header;
        for (qsizetype row = m_layout.headerRow + 1; row < m_table.records.size(); ++row)
            m_out.table.records[row] = scoredRecord(int(row));
        return std::move(m_out);
    }

private:
    int testAt(qsizetype column) const
    {
        for (int test = 0; test < TestCount; ++test) {
            if (m_columns.tests[test] == column)
                return test;
        }
        return -1;
    }

    bool isOldPoints(qsizetype column) const
    {
        return std::find(m_columns.points.begin(), m_columns.points.end(), column)
            != m_columns.points.end();
    }

    // Where every input column lands in the scored table.
    void placeColumns()
    {
        for (int column = 0; column < m_header.size(); ++column) {
            if (isOldPoints(column)) {
                m_outColumns << -1;
                continue;
            }
            m_outColumns << int(m_out.sourceColumns.size());
            m_out.sourceColumns << column;
            if (const int test = testAt(column); test >= 0) {
                m_out.resultColumns[test] = m_outColumns.last();
                m_out.pointsColumns[test] = int(m_out.sourceColumns.size());
                m_out.sourceColumns << -1;
            }
        }
        m_out.ageColumn = m_outColumns[m_columns.age];
    }

    // Rows as a spreadsheet numbers them: a "sep=" line is not one.
    int rowNumber(int record) const { return record + 1 - m_layout.firstRow; }

    QString nameOf(int column) const { return m_header[column].text.trimmed(); }

    CsvRecord scoredRecord(int row)
    {
        const CsvRecord& record = m_table.records[row];
        if (record.size() != m_header.size()) {
            // A blank line stays a blank line; any other row of another width has its fields out
            // of line with the header, and its numbers would be scored as the wrong tests.
            if (isBlankRecord(record))
                return record;
            refuseRow(row, record.size());
            return withPoints(record, [](int) { return CsvField {}; });
        }
        const std::optional<int> ageGroup = rowAgeGroup(row, record);
        return withPoints(record, [&](int column) {
            const int test = testAt(column);
            const std::optional<int> points = score(row, test, record[column].text, ageGroup);
            m_out.points[row][test] = points;
            return CsvField { points ? QString::number(*points) : QString(), false };
        });
    }

    // The record with a points field after each result column it reaches.
    // The points of an earlier scoring are left out: the new ones take their place.
    template <typename Points> CsvRecord withPoints(const CsvRecord& record, Points points) const
    {
        CsvRecord out;
        for (int column = 0; column < record.size(); ++column) {
            if (isOldPoints(column))
                continue;
            out << record[column];
            if (testAt(column) >= 0)
                out << points(column);
        }
        return out;
    }

    void refuseRow(int row, qsizetype fields)
    {
        QString message = QStringLiteral("wiersz %1: %2, nagłówek ma %3, więc wyniki tego "
                                         "wiersza nie są liczone")
                              .arg(rowNumber(row))
                              .arg(polishCount(fields, QStringLiteral("pole"),
                                  QStringLiteral("pola"), QStringLiteral("pól")))
                              .arg(m_header.size());
        // "0,287" unquoted in a comma-separated sheet is two fields.
        if (fields > m_header.size() && m_layout.separator == u',')
            message += QStringLiteral(" – może przecinek dziesiętny bez cudzysłowu?");
        m_out.refusals << SheetRefusal { row, -1, message };
        ++m_out.refusedRows;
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
            refuse(row, column, notANumber(cell));
            return std::nullopt;
        }
        // Every test counts or times something that takes place; banded, zero or less would
        // score the best (or the worst) without a word.
        if (!(*rawResult > 0)) {
            refuse(row, column,
                QStringLiteral("\"%1\" nie jest możliwym wynikiem: wynik musi być większy od zera")
                    .arg(cell));
            return std::nullopt;
        }
        // The reaction program reports seconds; 287 is a time typed in milliseconds, and as
        // seconds it would score 0 without a word.
        const bool reaction = test == 0 || test == 1;
        if (reaction && *rawResult >= LongestReaction) {
            const double value = exactValueOf(cell);
            if (value / 1000 < LongestReaction)
                refuse(row, column,
                    QStringLiteral(
                        "\"%1\" to chyba milisekundy; czas reakcji wpisz w sekundach (%2)")
                        .arg(cell, seconds(value / 1000, decimalOf(cell))));
            else
                refuse(row, column,
                    QStringLiteral("\"%1\" nie jest możliwym czasem reakcji (10 s lub "
                                   "więcej); czas reakcji wpisz w sekundach")
                        .arg(cell));
            return std::nullopt;
        }
        // A row without an age is refused already; its results are checked once it has one.
        if (!ageGroup)
            return std::nullopt;
        if (!m_limits[test].allows(*rawResult)) {
            refuse(row, column, implausible(test, cell));
            return std::nullopt;
        }
        return m_scorer.ScoreResult(*ageGroup, test, *rawResult);
    }

    static QString notANumber(const QString& cell)
    {
        const QString text = cell.trimmed();
        if (text.startsWith(u'='))
            return QStringLiteral("\"%1\" to formuła bez zapisanej wartości; otwórz skoroszyt "
                                  "w arkuszu kalkulacyjnym, by ją policzył, i zapisz go")
                .arg(cell);
        return QStringLiteral("\"%1\" nie jest liczbą").arg(cell);
    }

    QString implausible(int test, const QString& cell) const
    {
        const PlausibleLimit& limit = m_limits[test];
        const QChar decimal = decimalOf(cell);
        const bool reaction = test == 0 || test == 1;
        const QString unit = reaction ? QStringLiteral(" s") : QString();
        const QString best = normNumber(limit.bestThreshold, decimal) + unit;
        const QString bound = normNumber(limit.limit, decimal) + unit;
        QString why;
        if (reaction)
            why = QStringLiteral("to czas krótszy niż połowa (%1) najlepszego progu norm (%2)");
        else if (limit.lessIsBetter)
            why = QStringLiteral("to mniej niż połowa (%1) najlepszego progu norm (%2)");
        else
            why = QStringLiteral("to więcej niż dwukrotność (%1) najlepszego progu norm (%2)");
        return QStringLiteral("\"%1\" %2, więc nie może być prawdziwym wynikiem; sprawdź, co "
                              "wpisano")
            .arg(cell, why.arg(bound, best));
    }

    // The decimal sign of a cell for a message: its own, or the one its sheet likely uses.
    QChar decimalOf(const QString& cell) const
    {
        if (cell.contains(u','))
            return u',';
        if (cell.contains(u'.'))
            return u'.';
        return m_layout.separator == u',' ? u'.' : u',';
    }

    void refuse(int row, int column, const QString& what)
    {
        m_out.refusals << SheetRefusal { row, m_outColumns[column],
            QStringLiteral("wiersz %1, kolumna \"%2\": %3")
                .arg(rowNumber(row))
                .arg(nameOf(column), what) };
    }

    const CsvTable& m_table;
    const SheetLayout m_layout;
    const CsvRecord& m_header;
    const SheetColumns m_columns;
    NormScorer m_scorer;
    const std::array<PlausibleLimit, TestCount> m_limits { plausibleLimitOf(0), plausibleLimitOf(1),
        plausibleLimitOf(2), plausibleLimitOf(3), plausibleLimitOf(4), plausibleLimitOf(5) };
    // By input column: its column in the scored table, -1 for old points.
    QList<int> m_outColumns;
    ScoredTable m_out;
};

} // namespace

QStringList ScoredTable::refusalMessages() const
{
    QStringList messages;
    for (const SheetRefusal& refusal : refusals)
        messages << refusal.message;
    return messages;
}

ScoredTable scoreTable(const CsvTable& table, const SheetLayout& layout)
{
    if (layout.headerRow >= table.records.size())
        throw Error(QStringLiteral("arkusz jest pusty"));
    return SheetScoring(table, layout).scored();
}

ScoredSheet scoreSheet(const QByteArray& input, int sheetIndex)
{
    const SheetSource source = readSheetSource(input, sheetIndex);
    return scoreSource(source);
}

ScoredSheet scoreSource(const SheetSource& source)
{
    const ScoredTable scored = scoreTable(source.table, source.layout);
    ScoredSheet result;
    result.bytes = scoredCsv(source, scored);
    result.refusals = scored.refusalMessages();
    result.refusedRows = scored.refusedRows;
    result.warnings = scored.warnings;
    return result;
}
