#pragma once

#include "SheetFormat.h"
#include "WorkbookCell.h"
#include "WorkbookWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ZipArchive;
class ZipEditor;

// What adding the kit's sheet to an .xlsx package will do. Raises Error for a package whose
// workbook parts are not as Office writes them.
SheetPlan planXlsxSheet(
    const ZipArchive& zip, const ZipEditor& editor, const QString& sheetName, int scoredSheet);

// Puts the sheet into the package as planSheet says: a new worksheet part with its entries in
// the workbook, its relationships and the content types, or new cells for the kit's own sheet,
// with what pointed at its old cells made true; a signature that no longer holds is dropped.
// The sheet is formatted as `format` says, its cell formats appended to the styles part.
void putXlsxSheet(const ZipArchive& zip, ZipEditor& editor, const QString& sheetName,
    int scoredSheet, const QList<QList<WorkbookCell>>& rows, const SheetFormat& format);
