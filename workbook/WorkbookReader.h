#pragma once

#include "SheetTable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A spreadsheet's workbook read by value:
//
//   bytes -> zip (libzip, every part's size bounded) -> .ods: content.xml, settings.xml
//                                                    -> .xlsx: relationships, workbook,
//                                                       shared strings, styles, sheet
//         -> one sheet's cells -> rectangular table
//
// Nothing is displayed or formatted: a number is the number stored (to the 15 significant
// digits a spreadsheet shows and compares), a date is ISO text.

struct Workbook
{
    QStringList sheetNames; // in the order of the tabs
    QList<bool> hidden; // per sheet: hidden or very hidden
    // The sheet the workbook opens on: its active tab when that is visible, else the first
    // visible sheet.
    int activeSheet = 0;
    int sheetIndex = 0; // the sheet read
    SheetTable table;
};

// Chooses the sheet a workbook opens on.
constexpr int ActiveSheet = -1;

// Reads the sheet at sheetIndex (the active one by default) of an .ods or .xlsx workbook given
// as the file's bytes. Raises Error, with nothing read, for a file that is not such a workbook,
// is cut, damaged or encrypted, goes past WorkbookLimits, or has no sheet of that index.
Workbook readWorkbook(const QByteArray& bytes, int sheetIndex = ActiveSheet);

// The workbook's sheets (names, hidden, the one it opens on) without reading any: table is
// empty. Raises Error as readWorkbook does for the file.
Workbook readWorkbookSheets(const QByteArray& bytes);
