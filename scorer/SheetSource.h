#pragma once

#include "CsvTable.h"
#include "SheetScorer.h"
#include "WorkbookReader.h"
#include "core/AnsiText.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A class's sheet as read from its file, ready to score, and the CSV text it is written back as.
//
// A CSV file is written back as it came: its encoding, byte-order mark, separator and line ends.
// A workbook's sheet is written as CSV the way a Polish spreadsheet reads it without asking:
// UTF-8 with a byte-order mark (Excel takes a file without one for the ANSI code page and garbles
// the Polish letters), ';' between fields and a decimal comma in numbers, CR LF after each row.
struct SheetSource
{
    enum class Format { Csv, Workbook };

    Format format = Format::Csv;
    // Numbers of a workbook's sheet are in it with a decimal comma ("0,336", exactly the stored
    // number), dates as ISO text, booleans as "PRAWDA" and "FAŁSZ".
    CsvTable table;
    SheetLayout layout;
    // Of a CSV file.
    AnsiEncoding encoding = AnsiEncoding::Utf8;
    bool byteOrderMark = false;
    // Of a workbook: its sheets in the order of their tabs, which are hidden (or very hidden),
    // the one it opens on, the one read, and which of the table's cells hold numbers (by
    // record, then column).
    QStringList sheetNames;
    QList<bool> hidden;
    int activeSheet = 0;
    int sheetIndex = 0;
    QList<QList<bool>> numberCells;

    bool isNumberCell(int record, int column) const;
    // Whether the sheet read is hidden in its workbook.
    bool isHidden() const { return hidden.value(sheetIndex); }
};

// Reads a sheet from a file's bytes, told by its content: a zip is taken for an .ods or .xlsx
// workbook (its sheet at sheetIndex, by default the one it opens on), anything else for CSV.
// Raises Error for a workbook or text that cannot be read (an old .xls, a damaged or encrypted
// workbook, zero bytes, an empty sheet), or for a sheetIndex the workbook does not have.
SheetSource readSheetSource(const QByteArray& bytes, int sheetIndex = ActiveSheet);

// Whether the bytes are a workbook (.ods, .xlsx, or the container of an old .xls or an encrypted
// .xlsx) rather than CSV text.
bool isWorkbookFile(const QByteArray& bytes);

// The sheet the user names: a sheet of that name, else its number from 1. Raises Error for
// neither.
int sheetIndexOf(const QStringList& sheetNames, const QString& choice);

// The scored table as CSV bytes for the source it was read from.
QByteArray scoredCsv(const SheetSource& source, const ScoredTable& scored);
