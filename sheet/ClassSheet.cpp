#include "ClassSheet.h"

#include "NormTable.h"
#include "SheetColumns.h"

#include <algorithm>

namespace {

const QString TotalName = QStringLiteral("Razem");
// Parts of the folded name of a column that names the pupil.
const QStringList NameWords { QStringLiteral("nazwisk"), QStringLiteral("imie"),
    QStringLiteral("uczen"), QStringLiteral("uczniow"), QStringLiteral("badan") };

bool isBlank(const CsvRecord& record)
{
    return std::all_of(record.begin(), record.end(),
        [](const CsvField& field) { return field.text.trimmed().isEmpty(); });
}

} // namespace

ClassSheet ClassSheet::load(const QByteArray& bytes, int sheetIndex)
{
    ClassSheet sheet;
    sheet.m_source = readSheetSource(bytes, sheetIndex);
    sheet.m_scored = scoreTable(sheet.m_source.table, sheet.m_source.layout);
    const QList<CsvRecord>& records = sheet.m_scored.table.records;
    for (int record = sheet.m_scored.layout.headerRow + 1; record < records.size(); ++record) {
        if (!isBlank(records[record]))
            sheet.m_records << record;
    }
    return sheet;
}

bool ClassSheet::isPointsColumn(int column) const
{
    return std::find(m_scored.pointsColumns.begin(), m_scored.pointsColumns.end(), column)
        != m_scored.pointsColumns.end();
}

QString ClassSheet::headerText(int column) const
{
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
        if (refusal.record == record && (refusal.column == column || refusal.column < 0))
            return refusal.message;
    }
    return QString();
}

QList<std::pair<int, int>> ClassSheet::refusalPlaces() const
{
    QList<std::pair<int, int>> places;
    for (const SheetRefusal& refusal : m_scored.refusals) {
        const int row = int(m_records.indexOf(refusal.record));
        places << std::pair(row, row < 0 ? -1 : std::max(refusal.column, 0));
    }
    return places;
}

std::optional<int> ClassSheet::total(int row) const
{
    std::optional<int> sum;
    for (const std::optional<int>& points : m_scored.points[recordOf(row)]) {
        if (points)
            sum = sum.value_or(0) + *points;
    }
    return sum;
}

QList<TestSummary> ClassSheet::summary() const
{
    QList<TestSummary> summaries;
    for (int test = 0; test < TestCount; ++test) {
        if (m_scored.resultColumns[test] < 0)
            continue;
        TestSummary summary { test, testNames()[test], {}, 0, std::nullopt };
        int sum = 0;
        for (const int record : m_records) {
            if (const std::optional<int> points = m_scored.points[record][test]) {
                ++summary.counts[*points];
                ++summary.scored;
                sum += *points;
            }
        }
        if (summary.scored > 0)
            summary.mean = double(sum) / summary.scored;
        summaries << summary;
    }
    return summaries;
}

int ClassSheet::nameColumn() const
{
    const CsvRecord& header = m_scored.table.records[m_scored.layout.headerRow];
    auto taken = [&](int column) {
        return column == m_scored.ageColumn || isPointsColumn(column)
            || std::find(m_scored.resultColumns.begin(), m_scored.resultColumns.end(), column)
            != m_scored.resultColumns.end();
    };
    for (int column = 0; column < header.size(); ++column) {
        const QString name = foldName(header[column].text);
        if (!taken(column)
            && std::any_of(NameWords.begin(), NameWords.end(),
                [&](const QString& word) { return name.contains(word); }))
            return column;
    }
    // Else the first column that holds a text: a sheet's first column is mostly its names.
    for (int column = 0; column < header.size(); ++column) {
        if (!taken(column) && !header[column].text.trimmed().isEmpty())
            return column;
    }
    return -1;
}

WorkbookCell ClassSheet::workbookCell(int record, int column) const
{
    const QString text = m_scored.table.records[record].value(column).text;
    if (text.isEmpty())
        return {};
    const int source = m_scored.sourceColumns.value(column, -1);
    if (isPointsColumn(column) || (source >= 0 && m_source.isNumberCell(record, source)))
        return { WorkbookCell::Kind::Number, QString(text).replace(u',', u'.') };
    return { WorkbookCell::Kind::Text, text };
}

QList<QList<WorkbookCell>> ClassSheet::pointsSheet() const
{
    auto text = [](const QString& value) {
        return WorkbookCell { WorkbookCell::Kind::Text, value };
    };
    QList<int> columns;
    if (const int name = nameColumn(); name >= 0)
        columns << name;
    columns << m_scored.ageColumn;
    for (int test = 0; test < TestCount; ++test) {
        if (m_scored.resultColumns[test] >= 0)
            columns << m_scored.resultColumns[test] << m_scored.pointsColumns[test];
    }
    QList<WorkbookCell> header;
    for (const int column : columns)
        header << text(headerText(column));
    header << text(TotalName);
    QList<QList<WorkbookCell>> rows { header };
    for (int row = 0; row < rowCount(); ++row) {
        QList<WorkbookCell> cells;
        for (const int column : columns)
            cells << workbookCell(recordOf(row), column);
        const std::optional<int> sum = total(row);
        cells << (sum ? WorkbookCell { WorkbookCell::Kind::Number, QString::number(*sum) }
                      : WorkbookCell {});
        rows << cells;
    }
    return rows;
}

QByteArray ClassSheet::scoredCsv() const
{
    return ::scoredCsv(m_source, m_scored);
}
