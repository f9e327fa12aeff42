#include "WorkbookWriter.h"

#include "Error.h"
#include "OdsWriter.h"
#include "XlsxWriter.h"
#include "ZipArchive.h"
#include "ZipEditor.h"

#include <QtGlobal>

namespace {

const QString OdsContent = QStringLiteral("content.xml");

} // namespace

QByteArray withSheet(
    const QByteArray& workbook, const QString& sheetName, const QList<QList<WorkbookCell>>& rows)
{
    const ZipArchive zip(workbook);
    ZipEditor editor(workbook);
    if (zip.contains(OdsContent))
        editor.put(OdsContent, odsContentWithSheet(zip.read(OdsContent), sheetName, rows));
    else if (zip.contains(QStringLiteral("_rels/.rels")))
        putXlsxSheet(zip, editor, sheetName, rows);
    else
        throw Error(QStringLiteral("plik nie jest skoroszytem .ods ani .xlsx"));
    return editor.write();
}
