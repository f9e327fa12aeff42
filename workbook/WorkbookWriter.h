#pragma once

#include "SheetFormat.h"
#include "WorkbookCell.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A workbook with the kit's points sheet, written from its bytes:
//
//   .ods: content.xml with a <table:table> after the last sheet of <office:spreadsheet>
//   .xlsx: a new worksheet part, its <sheet> in xl/workbook.xml, its relationship in
//          xl/_rels/workbook.xml.rels and its type in [Content_Types].xml
//
// and every other part of the zip copied unchanged. The sheet carries the kit's mark (a hidden
// workbook-level name that refers to it, see SheetNaming.h). Saved again, only a sheet that is
// the kit's own is replaced: marked, a worksheet, visible, not the sheet scored, and holding
// values only, nothing the teacher added (a formula, a table, a comment, a drawing). Any other
// sheet of that name stays as it is and the new sheet takes a free name, "Punkty (2)".

// What adding the kit's sheet will do, worked out before writing so that the caller can ask.
struct SheetPlan
{
    QString name; // the name asked for, or "Punkty (2)", "Punkty (3)", ...
    bool replaces = false; // the kit's own earlier sheet of that name is replaced
    bool structureProtected = false; // the workbook's structure is protected: ask first
    bool signatureDropped = false; // the workbook is signed: the signature will no longer hold
};

// scoredSheet: the index of the sheet scored (in the order of the workbook's tabs), which is
// never replaced. Raises Error for a file that is not a workbook the reader reads, or whose
// parts are not as a spreadsheet writes them.
SheetPlan planSheet(const QByteArray& workbook, const QString& sheetName, int scoredSheet);

// Rows of cells; a cell is Text, Number (with a '.' point) or Empty. Does what planSheet says:
// the signature's parts, which no longer hold, are left out. The sheet is laid out as
// SheetFormat.h says: its header bold and frozen, its columns wide enough, the points columns
// filled; .xlsx: its cell formats appended to the workbook's styles part, the frozen rows in the
// sheet's own view; .ods: automatic styles of content.xml, the frozen rows in settings.xml's
// view of that sheet. Raises Error as planSheet does, and for a part it would write that is not
// namespace-well-formed XML.
QByteArray withSheet(const QByteArray& workbook, const QString& sheetName, int scoredSheet,
    const QList<QList<WorkbookCell>>& rows, const SheetFormat& format = {});
