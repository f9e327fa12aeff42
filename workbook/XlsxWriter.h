#pragma once

#include "WorkbookCell.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ZipArchive;
class ZipEditor;

// Puts a sheet into an .xlsx package: a new worksheet part with its entries in the workbook,
// its relationships and the content types, or a new content for the worksheet of a sheet of
// that name. Raises Error for a package whose workbook parts are not as Office writes them.
void putXlsxSheet(const ZipArchive& zip, ZipEditor& editor, const QString& sheetName,
    const QList<QList<WorkbookCell>>& rows);
