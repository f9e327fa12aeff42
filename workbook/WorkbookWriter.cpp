#include "WorkbookWriter.h"

#include "DocumentProperties.h"
#include "Error.h"
#include "OdsWriter.h"
#include "XlsxWriter.h"
#include "ZipArchive.h"
#include "ZipEditor.h"

#include <QtGlobal>

namespace {

const QString OdsContentPart = QStringLiteral("content.xml");
const QString OdsMeta = QStringLiteral("meta.xml");

} // namespace

QByteArray withSheet(
    const QByteArray& workbook, const QString& sheetName, const QList<QList<WorkbookCell>>& rows)
{
    const ZipArchive zip(workbook);
    ZipEditor editor(workbook);
    if (zip.contains(OdsContentPart)) {
        const OdsContent content = odsContentWithSheet(zip.read(OdsContentPart), sheetName, rows);
        editor.put(OdsContentPart, content.content);
        if (zip.contains(OdsMeta)) {
            const QByteArray meta = zip.read(OdsMeta);
            const QByteArray counted = metaCounting(meta, content.sheetCount, content.cellsAdded);
            if (counted != meta)
                editor.put(OdsMeta, counted);
        }
    } else if (zip.contains(QStringLiteral("_rels/.rels")))
        putXlsxSheet(zip, editor, sheetName, rows);
    else
        throw Error(QStringLiteral("plik nie jest skoroszytem .ods ani .xlsx"));
    return editor.write();
}
