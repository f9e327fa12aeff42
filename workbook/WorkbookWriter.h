#pragma once

#include "WorkbookCell.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A workbook with one more sheet, written from its bytes:
//
//   .ods: content.xml with a <table:table> after the last sheet of <office:spreadsheet>
//   .xlsx: a new worksheet part, its <sheet> in xl/workbook.xml, its relationship in
//          xl/_rels/workbook.xml.rels and its type in [Content_Types].xml
//
// and every other part of the zip copied unchanged. A sheet of that name already there (its
// name compared as spreadsheets compare it, without regard to case) gets the new cells instead,
// keeping its name.

// Rows of cells; a cell is Text, Number (with a '.' point) or Empty. Raises Error for a file
// that is not a workbook the reader reads, or whose parts are not as a spreadsheet writes them.
QByteArray withSheet(
    const QByteArray& workbook, const QString& sheetName, const QList<QList<WorkbookCell>>& rows);
