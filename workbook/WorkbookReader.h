#pragma once

#include "SheetTable.h"

#include <QByteArray>
#include <QStringList>

// A spreadsheet's workbook read by value:
//
//   bytes -> zip (libzip, every part's size bounded) -> .ods: content.xml
//                                                    -> .xlsx: relationships, workbook,
//                                                       shared strings, styles, sheet
//         -> one sheet's cells -> rectangular table
//
// Nothing is displayed or formatted: a number is the number stored, a date is ISO text.

struct Workbook
{
    QStringList sheetNames; // in the order of the workbook's tabs
    int sheetIndex = 0; // the sheet read
    SheetTable table;
};

// Reads the sheet at sheetIndex (the first by default) of an .ods or .xlsx workbook given as
// the file's bytes. Raises Error, with nothing read, for a file that is not such a workbook, is
// cut, damaged or encrypted, goes past WorkbookLimits, or has no sheet of that index.
Workbook readWorkbook(const QByteArray& bytes, int sheetIndex = 0);
