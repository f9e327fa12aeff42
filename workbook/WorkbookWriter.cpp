#include "WorkbookWriter.h"

#include "OdsMetaProperties.h"
#include "OdsViewSettings.h"
#include "OdsWriter.h"
#include "XlsxWriter.h"
#include "XmlEdit.h"
#include "ZipArchive.h"
#include "ZipEditor.h"
#include "core/Error.h"

#include <QtGlobal>

namespace {

const QString OdsContentPart = QStringLiteral("content.xml");
const QString OdsMeta = QStringLiteral("meta.xml");
const QString OdsSettings = QStringLiteral("settings.xml");

enum class Format { Ods, Xlsx };

Format formatOf(const ZipArchive& zip)
{
    if (zip.contains(OdsContentPart))
        return Format::Ods;
    if (zip.contains(QStringLiteral("_rels/.rels")))
        return Format::Xlsx;
    throw Error(QStringLiteral("plik nie jest skoroszytem .ods ani .xlsx"));
}

// A part made malformed, which a spreadsheet would refuse, is never written: caught here, it is
// an error. A part that was malformed already (one no reader of ours needs) stays as it was.
void checkWritten(const ZipArchive& zip, const ZipEditor& editor)
{
    for (const auto& [name, data] : editor.changed()) {
        QString error;
        if ((name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)
                || name.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive))
            && !isNamespaceWellFormed(data, &error)
            && (!zip.contains(name) || isNamespaceWellFormed(zip.read(name))))
            throw Error(QStringLiteral("nie można zapisać skoroszytu: część „%1” nie byłaby "
                                       "poprawnym XML: %2")
                            .arg(name, error));
    }
}

} // namespace

SheetPlan planSheet(const QByteArray& workbook, const QString& sheetName, int scoredSheet)
{
    const ZipArchive zip(workbook);
    const ZipEditor editor(workbook);
    if (formatOf(zip) == Format::Ods)
        return planOdsSheet(zip, editor, sheetName, scoredSheet);
    return planXlsxSheet(zip, editor, sheetName, scoredSheet);
}

QByteArray withSheet(const QByteArray& workbook, const QString& sheetName, int scoredSheet,
    const QList<QList<WorkbookCell>>& rows, const SheetFormat& format)
{
    const ZipArchive zip(workbook);
    ZipEditor editor(workbook);
    if (formatOf(zip) == Format::Ods) {
        const OdsContent content
            = odsContentWithSheet(zip.read(OdsContentPart), sheetName, scoredSheet, rows, format);
        editor.put(OdsContentPart, content.content);
        if (zip.contains(OdsMeta)) {
            const QByteArray meta = zip.read(OdsMeta);
            const QByteArray counted = metaCounting(meta, content.sheetCount, content.cellsAdded);
            if (counted != meta)
                editor.put(OdsMeta, counted);
        }
        if (const int header = headerRowOf(rows); header >= 0 && zip.contains(OdsSettings)) {
            const QByteArray settings = zip.read(OdsSettings);
            const QByteArray frozen
                = settingsWithFrozenRows(settings, content.sheetName, header + 1);
            if (frozen != settings)
                editor.put(OdsSettings, frozen);
        }
        dropOdsSignatures(zip, editor);
    } else {
        putXlsxSheet(zip, editor, sheetName, scoredSheet, rows, format);
    }
    checkWritten(zip, editor);
    return editor.write();
}
