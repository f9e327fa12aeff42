#pragma once

#include "SheetFormat.h"
#include "WorkbookCell.h"
#include "WorkbookWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ZipArchive;
class ZipEditor;

struct OdsContent
{
    QByteArray content;
    int sheetCount = 0; // in its spreadsheet
    qint64 cellsAdded = 0; // that hold something: those written less those of the sheet replaced
    QString sheetName; // the name the sheet was written under
};

// What adding the kit's sheet to an .ods will do. Raises Error for a content.xml without a
// spreadsheet.
SheetPlan planOdsSheet(
    const ZipArchive& zip, const ZipEditor& editor, const QString& sheetName, int scoredSheet);

// The content.xml of an .ods with the sheet added after its last sheet, with the kit's mark, or
// put in place of the kit's own sheet, as planOdsSheet says. Raises Error for a content.xml
// without a spreadsheet.
OdsContent odsContentWithSheet(const QByteArray& content, const QString& sheetName, int scoredSheet,
    const QList<QList<WorkbookCell>>& rows, const SheetFormat& format);

// The signatures of a signed .ods, which no longer hold once it is changed, left out with their
// entries in the manifest.
void dropOdsSignatures(const ZipArchive& zip, ZipEditor& editor);
