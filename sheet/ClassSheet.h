#pragma once

#include "SheetFormat.h"
#include "SheetScorer.h"
#include "SheetSource.h"
#include "WorkbookCell.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// A class's sheet scored, as the window shows it: the pupils' rows below the header, each
// result column followed by its points, a total per pupil, the refused cells, a summary per test,
// and the sheet "Punkty" that saving adds to a workbook. Needs no window.
//
//   file bytes -> SheetSource (CSV or a workbook's sheet) -> scoreTable -> rows and columns shown

struct TestSummary
{
    int test = 0;
    QString name;
    // How many pupils got 0, 1, ... 6 points.
    std::array<int, 7> counts {};
    int scored = 0;
    // Pupils without a result of the test, and those whose result is not scored (the cell, or
    // the row without an age, refused).
    int missing = 0;
    int refused = 0;
    std::optional<double> mean;
};

struct OpenedSheet;

class ClassSheet
{
public:
    // Reads and scores the sheet at sheetIndex of a file's bytes (by default the sheet the
    // workbook opens on). Raises Error for a file or sheet that cannot be read or scored.
    static ClassSheet load(const QByteArray& bytes, int sheetIndex = ActiveSheet);
    // Reads and scores the sheet a file opens on: the workbook's active sheet (else its first
    // visible one), else the first visible sheet after it, then before it, that can be scored;
    // a hidden sheet only when chosen. Raises Error for a file that cannot be read, or no sheet
    // of it that can be scored (each sheet's reason).
    static OpenedSheet loadFirstScorable(const QByteArray& bytes);

    const SheetSource& source() const { return m_source; }
    const ScoredTable& scored() const { return m_scored; }
    bool isWorkbook() const { return m_source.format == SheetSource::Format::Workbook; }

    // The rows shown: every record below the header that is not blank.
    int rowCount() const { return int(m_records.size()); }
    // The scored table's columns, then the total.
    int columnCount() const { return int(m_scored.sourceColumns.size()) + 1; }
    int totalColumn() const { return columnCount() - 1; }
    // The first result's column: those before it name the pupil.
    int firstResultColumn() const;
    bool isPointsColumn(int column) const;

    QString headerText(int column) const;
    // The row number the spreadsheet shows.
    int rowNumber(int row) const;
    // A cell as it is shown; a number of the workbook with the given decimal separator.
    QString cellText(int row, int column, QChar decimal) const;
    bool isNumberCell(int row, int column) const;
    // The message of a refused cell, or of its refused row; empty for a cell not refused.
    // Messages are given with Polish quotation marks, as the window shows them.
    QString refusalAt(int row, int column) const;
    // Every refusal, in the order of the rows.
    QStringList refusalMessages() const;
    // Where each refusal is shown: its row, and its column (0 for a whole row); -1 for a
    // refusal in a row that is not shown.
    QList<std::pair<int, int>> refusalPlaces() const;
    QStringList warnings() const;

    // The sum of a pupil's points; nothing for a pupil without any.
    std::optional<int> total(int row) const;
    // Why a pupil's total leaves tests of the sheet out: "niepełna: bez punktów za: Krzyżowy
    // (wynik niepoliczony), Piórkowski (brak wyniku)"; empty for a total of every test the sheet
    // has. A result is not scored when it is refused, or its row is (no age).
    QString incompleteNote(int row) const;
    bool isTotalIncomplete(int row) const { return !incompleteNote(row).isEmpty(); }
    // How many of the pupils' totals leave a test out.
    int incompleteTotals() const;
    // A summary of every test the sheet has, in the calculator's order.
    QList<TestSummary> summary() const;

    // The sheet saving adds to a workbook, its rows where the scored sheet has them (row 7 of
    // one is row 7 of the other; rows above the header and blank rows are blank): a header
    // ("Wiersz", every column before the first result, the age, each result and its points,
    // "Razem", "Uwagi do sumy"), then a row per pupil with its row number and the note of an
    // incomplete total. Numbers are cells of numbers, with a '.' point.
    QList<QList<WorkbookCell>> pointsSheet() const;
    // How pointsSheet() is laid out: its points columns and "Razem" told apart.
    SheetFormat pointsSheetFormat() const;
    // The scored sheet as kamt-punkty writes it.
    QByteArray scoredCsv() const;

private:
    // The columns of the scored table the points sheet copies, in order.
    QList<int> pointsSheetColumns() const;
    QList<WorkbookCell> pointsRow(int row) const;
    int recordOf(int row) const { return m_records[row]; }
    WorkbookCell workbookCell(int record, int column) const;

    SheetSource m_source;
    ScoredTable m_scored;
    QList<int> m_records;
};

// The sheet a file opens on, and why the sheets before it were passed over.
struct OpenedSheet
{
    ClassSheet sheet;
    // "Arkusz „Instrukcja”: w pierwszym wierszu ..." for each sheet passed over, in order.
    QStringList passedOver;
};
