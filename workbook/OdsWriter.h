#pragma once

#include "WorkbookCell.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct OdsContent
{
    QByteArray content;
    int sheetCount = 0; // in its spreadsheet
    qint64 cellsAdded = 0; // that hold something: those written less those of the sheet replaced
};

// The content.xml of an .ods with the sheet added after its last sheet, or put in place of the
// sheet of that name. Raises Error for a content.xml without a spreadsheet.
OdsContent odsContentWithSheet(
    const QByteArray& content, const QString& sheetName, const QList<QList<WorkbookCell>>& rows);
