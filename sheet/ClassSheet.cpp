/*
 * Turns a file's bytes into a scored sheet and answers what a window, a printout or a saved
 * workbook asks of it. load() reads the source, scores it and lists the records to show; the other
 * methods only read that state. Three numberings meet here: a shown row is an index into
 * m_records, which gives the record in the tables, and rowNumber() gives the spreadsheet's own
 * number. Columns are those of the scored table, with the total as one more at the end that no
 * record holds. The points sheet is put together from the same answers, so its header, rows and
 * format must keep one column order.
 */
#include "ClassSheet.h"

#include "CsvTable.h"
#include "NormTable.h"
#include "PolishQuotes.h"
#include "WorkbookReader.h"
#include "core/Error.h"

#include <algorithm>
#include <optional>

namespace {

const QString TotalName = QStringLiteral("Razem");
const QString RowName = QStringLiteral("Wiersz");
const QString NoteName = QStringLiteral("Uwagi do sumy");

// The sheets of a workbook; nothing for a file that is no workbook or cannot be read.
std::optional<Workbook> sheetsOf(const QByteArray& bytes)
{
    try {
        // Reads the sheets' names and hidden flags without scoring, so that a failed load can
        // still find other sheets to try.
        return readWorkbookSheets(bytes);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString passedOverText(const QString& sheetName, const Error& error)
{
    QString reason = withPolishQuotes(error.message());
    // The reasons are later joined with spaces into one message, so each must end as a sentence.
    if (!reason.endsWith(u'.'))
        reason += u'.';
    return QStringLiteral("Arkusz „%1”: %2").arg(sheetName, reason);
}

} // namespace

ClassSheet ClassSheet::load(const QByteArray& bytes, int sheetIndex)
{
    ClassSheet sheet;
    sheet.m_source = readSheetSource(bytes, sheetIndex);
    sheet.m_scored = scoreTable(sheet.m_source.table, sheet.m_source.layout);
    const QList<CsvRecord>& records = sheet.m_scored.table.records;
    // With the header in record 2 and record 4 blank, records 3, 5 and 6 give m_records {3, 5, 6},
    // and shown row 1 is record 5. The list is ascending, which pointsSheet() relies on.
    for (int record = sheet.m_scored.layout.headerRow + 1; record < records.size(); ++record) {
        if (!isBlankRecord(records[record]))
            sheet.m_records << record;
    }
    return sheet;
}

OpenedSheet ClassSheet::loadFirstScorable(const QByteArray& bytes)
{
    try {
        return { load(bytes), {} };
    } catch (const Error& first) {
        const std::optional<Workbook> sheets = sheetsOf(bytes);
        // With no other sheet to try, the first error goes on unchanged: for a CSV file, an
        // unreadable one or a workbook of one sheet.
        if (!sheets || sheets->sheetNames.size() < 2)
            throw;
        const QStringList& names = sheets->sheetNames;
        const int opensOn = sheets->activeSheet;
        QStringList passedOver { passedOverText(names[opensOn], first) };
        // The visible sheets after it, then those before it, in the order of the tabs: a hidden
        // sheet is scored only when the teacher chooses it.
        for (int step = 1; step < names.size(); ++step) {
            // Wraps round the tabs: of 4 sheets opening on index 2, the order is 3, 0, 1. The
            // steps stop short of the sheet count, so the one already tried is not tried again.
            const int index = (opensOn + step) % int(names.size());
            if (sheets->hidden.value(index))
                continue;
            try {
                return { load(bytes, index), passedOver };
            } catch (const Error& error) {
                passedOver << passedOverText(names[index], error);
            }
        }
        throw Error(QStringLiteral("żadnego arkusza tego skoroszytu nie można policzyć. %1")
                        .arg(passedOver.join(u' ')));
    }
}

bool ClassSheet::isPointsColumn(int column) const
{
    return std::find(m_scored.pointsColumns.begin(), m_scored.pointsColumns.end(), column)
        != m_scored.pointsColumns.end();
}

QString ClassSheet::headerText(int column) const
{
    // The total has no cell in the header record, so it is answered before the table is asked.
    if (column == totalColumn())
        return TotalName;
    return m_scored.table.records[m_scored.layout.headerRow].value(column).text.trimmed();
}

int ClassSheet::rowNumber(int row) const
{
    return m_scored.rowNumber(recordOf(row));
}

bool ClassSheet::isNumberCell(int row, int column) const
{
    if (column == totalColumn() || isPointsColumn(column))
        return true;
    // Points columns are inserted into the scored table, so a column is translated to the source's
    // numbering before its number flags are read. Record indexes are the same in both tables.
    const int source = m_scored.sourceColumns.value(column, -1);
    return source >= 0 && m_source.isNumberCell(recordOf(row), source);
}

QString ClassSheet::cellText(int row, int column, QChar decimal) const
{
    if (column == totalColumn()) {
        const std::optional<int> sum = total(row);
        return sum ? QString::number(*sum) : QString();
    }
    const QString text = m_scored.table.records[recordOf(row)].value(column).text;
    // A workbook's numbers are held as they are written to CSV, with a decimal comma.
    if (isNumberCell(row, column) && !isPointsColumn(column))
        return QString(text).replace(u',', decimal);
    return text;
}

QString ClassSheet::refusalAt(int row, int column) const
{
    const int record = recordOf(row);
    for (const SheetRefusal& refusal : m_scored.refusals) {
        // A negative column marks a refusal of the whole row, which then answers for any column
        // asked. Where several fit, the first in the list is given.
        if (refusal.record == record && (refusal.column == column || refusal.column < 0))
            return withPolishQuotes(refusal.message);
    }
    return QString();
}

QStringList ClassSheet::refusalMessages() const
{
    QStringList messages;
    for (const QString& message : m_scored.refusalMessages())
        messages << withPolishQuotes(message);
    return messages;
}

QStringList ClassSheet::warnings() const
{
    QStringList messages;
    for (const QString& message : m_scored.warnings)
        messages << withPolishQuotes(message);
    return messages;
}

QList<std::pair<int, int>> ClassSheet::refusalPlaces() const
{
    QList<std::pair<int, int>> places;
    for (const SheetRefusal& refusal : m_scored.refusals) {
        const int row = int(m_records.indexOf(refusal.record));
        // A record not among the shown ones gives (-1, -1); a refusal of a whole row (column below
        // 0) is placed in column 0.
        places << std::pair(row, row < 0 ? -1 : std::max(refusal.column, 0));
    }
    return places;
}

std::optional<int> ClassSheet::total(int row) const
{
    // Stays without a value until the first points are met, so a pupil with 0 points in one test
    // has the total 0, while one with no points at all has none.
    std::optional<int> sum;
    for (const std::optional<int>& points : m_scored.points[recordOf(row)]) {
        if (points)
            sum = sum.value_or(0) + *points;
    }
    return sum;
}

QString ClassSheet::incompleteNote(int row) const
{
    QStringList missing;
    for (int test = 0; test < TestCount; ++test) {
        const int column = m_scored.resultColumns[test];
        // A test the sheet has no column for does not make a total incomplete; only a test with a
        // column and no points does.
        if (column < 0 || m_scored.points[recordOf(row)][test])
            continue;
        // A cell that holds text but got no points was refused, or its row was, so the note tells
        // it from an empty one. summary() draws the same line between missing and refused.
        const bool empty
            = m_scored.table.records[recordOf(row)].value(column).text.trimmed().isEmpty();
        missing << QStringLiteral("%1 (%2)").arg(testNames()[test],
            empty ? QStringLiteral("brak wyniku") : QStringLiteral("wynik niepoliczony"));
    }
    return missing.isEmpty()
        ? QString()
        : QStringLiteral("niepełna: bez punktów za: %1").arg(missing.join(QStringLiteral(", ")));
}

int ClassSheet::incompleteTotals() const
{
    int count = 0;
    for (int row = 0; row < rowCount(); ++row)
        count += isTotalIncomplete(row) ? 1 : 0;
    return count;
}

QList<TestSummary> ClassSheet::summary() const
{
    QList<TestSummary> summaries;
    for (int test = 0; test < TestCount; ++test) {
        if (m_scored.resultColumns[test] < 0)
            continue;
        TestSummary summary { test, testNames()[test], {}, 0, 0, 0, std::nullopt };
        int sum = 0;
        // Each pupil adds to exactly one of scored, missing and refused, so the three sum to
        // rowCount(). Points index counts directly and must lie between 0 and 6.
        for (const int record : m_records) {
            if (const std::optional<int> points = m_scored.points[record][test]) {
                ++summary.counts[*points];
                ++summary.scored;
                sum += *points;
            } else if (m_scored.table.records[record]
                           .value(m_scored.resultColumns[test])
                           .text.trimmed()
                           .isEmpty()) {
                ++summary.missing;
            } else {
                ++summary.refused;
            }
        }
        // The mean is over scored results only: 4 and 5 points and one missing result give 4.5,
        // not 3. Without a scored result it stays unset, which also avoids dividing by zero.
        if (summary.scored > 0)
            summary.mean = double(sum) / summary.scored;
        summaries << summary;
    }
    return summaries;
}

int ClassSheet::firstResultColumn() const
{
    // Results are listed by test, not by their place in the sheet, so the smallest column is
    // looked for. In a sheet without results this stays the total's column.
    int first = totalColumn();
    for (const int column : m_scored.resultColumns) {
        if (column >= 0)
            first = std::min(first, column);
    }
    return first;
}

QList<int> ClassSheet::pointsSheetColumns() const
{
    // The columns before the first result name the pupil (name, surname, class, a number);
    // all of them are kept, so that two pupils of one name stay apart.
    const int firstResult = firstResultColumn();
    QList<int> columns;
    for (int column = 0; column < firstResult; ++column) {
        const bool any = std::any_of(m_records.begin(), m_records.end(), [&](int record) {
            return !m_scored.table.records[record].value(column).text.trimmed().isEmpty();
        });
        // A column is dropped only when both its header and its cells in the pupils' rows are
        // blank.
        if (any || !headerText(column).isEmpty())
            columns << column;
    }
    // An age left of the first result was already met by the loop above, and a missing one is
    // negative; neither is added here.
    if (m_scored.ageColumn > firstResult)
        columns << m_scored.ageColumn;
    for (int test = 0; test < TestCount; ++test) {
        if (m_scored.resultColumns[test] >= 0)
            columns << m_scored.resultColumns[test] << m_scored.pointsColumns[test];
    }
    return columns;
}

WorkbookCell ClassSheet::workbookCell(int record, int column) const
{
    const QString text = m_scored.table.records[record].value(column).text;
    if (text.isEmpty())
        return {};
    const int source = m_scored.sourceColumns.value(column, -1);
    // Points are numbers even when the source is a CSV file. The stored "0,336" becomes "0.336",
    // the form a number cell needs; text keeps its commas.
    if (isPointsColumn(column) || (source >= 0 && m_source.isNumberCell(record, source)))
        return { WorkbookCell::Kind::Number, QString(text).replace(u',', u'.') };
    return { WorkbookCell::Kind::Text, text };
}

SheetFormat ClassSheet::pointsSheetFormat() const
{
    // The points sheet's first column is the row number, the last two the total and its note.
    const QList<int> columns = pointsSheetColumns();
    SheetFormat format;
    for (int i = 0; i < columns.size(); ++i) {
        // Shifted by one for the row number in front. For a name, a result and its points, the
        // points land in column 3 and the total in column 4.
        if (isPointsColumn(columns[i]))
            format.pointsColumns << i + 1;
    }
    format.pointsColumns << columns.size() + 1;
    return format;
}

QList<WorkbookCell> ClassSheet::pointsRow(int row) const
{
    // The cells follow the header of pointsSheet(): row number, copied columns, total, note. A
    // missing total or note still takes an empty cell, so the columns stay aligned.
    QList<WorkbookCell> cells { { WorkbookCell::Kind::Number, QString::number(rowNumber(row)) } };
    for (const int column : pointsSheetColumns())
        cells << workbookCell(recordOf(row), column);
    const std::optional<int> sum = total(row);
    cells << (sum ? WorkbookCell { WorkbookCell::Kind::Number, QString::number(*sum) }
                  : WorkbookCell {});
    const QString note = incompleteNote(row);
    cells << (note.isEmpty() ? WorkbookCell {} : WorkbookCell { WorkbookCell::Kind::Text, note });
    return cells;
}

QList<QList<WorkbookCell>> ClassSheet::pointsSheet() const
{
    auto text = [](const QString& value) {
        return WorkbookCell { WorkbookCell::Kind::Text, value };
    };
    QList<WorkbookCell> header { text(RowName) };
    for (const int column : pointsSheetColumns())
        header << text(headerText(column));
    header << text(TotalName) << text(NoteName);
    // A blank row holds one empty cell: a spreadsheet's row holds at least one.
    const QList<WorkbookCell> blank { WorkbookCell {} };
    const int headerNumber = m_scored.rowNumber(m_scored.layout.headerRow);
    QList<QList<WorkbookCell>> rows(headerNumber - 1, blank);
    rows << header;
    for (int row = 0; row < rowCount(); ++row) {
        // Fills the gap left by blank rows: with the header in row 3 and pupils in rows 4 and 6,
        // one blank is added before the second pupil, who then stands at index 5, which is row 6.
        while (rows.size() < rowNumber(row) - 1)
            rows << blank;
        rows << pointsRow(row);
    }
    return rows;
}

QByteArray ClassSheet::scoredCsv() const
{
    // The leading :: picks the free function; without it the name would find this method.
    return ::scoredCsv(m_source, m_scored);
}
