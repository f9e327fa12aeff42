#include "WorkbookReader.h"

#include "Error.h"
#include "OdsReader.h"
#include "XlsxReader.h"
#include "ZipArchive.h"

namespace {

const QString OdsContent = QStringLiteral("content.xml");
const QString OdsManifest = QStringLiteral("META-INF/manifest.xml");

// The OpenDocument kinds that hold a spreadsheet (a workbook and its template).
bool isSpreadsheetType(const QByteArray& mimetype)
{
    const QByteArray type = mimetype.trimmed();
    return type == "application/vnd.oasis.opendocument.spreadsheet"
        || type == "application/vnd.oasis.opendocument.spreadsheet-template";
}

void checkOpenDocument(const ZipArchive& zip)
{
    if (zip.contains(QStringLiteral("mimetype"))) {
        const QByteArray mimetype = zip.read(QStringLiteral("mimetype"));
        if (!isSpreadsheetType(mimetype))
            throw Error(QStringLiteral("plik jest dokumentem OpenDocument innego rodzaju (%1), nie "
                                       "arkuszem kalkulacyjnym")
                            .arg(QString::fromUtf8(mimetype.left(80)).trimmed()));
    }
    // A document saved with a password keeps its parts encrypted inside a plain zip; its
    // manifest says so.
    if (zip.contains(OdsManifest) && zip.read(OdsManifest).contains("encryption-data"))
        throw Error(QStringLiteral("skoroszyt jest zaszyfrowany (chroniony hasłem); zapisz go bez "
                                   "hasła"));
}

template <typename Reader> Workbook readWith(const Reader& reader, int sheetIndex)
{
    Workbook workbook;
    workbook.sheetNames = reader.sheetNames();
    if (workbook.sheetNames.isEmpty())
        throw Error(QStringLiteral("skoroszyt nie ma żadnego arkusza"));
    workbook.sheetIndex = sheetIndex;
    workbook.table = reader.sheet(sheetIndex);
    return workbook;
}

} // namespace

Workbook readWorkbook(const QByteArray& bytes, int sheetIndex)
{
    const ZipArchive zip(bytes);
    if (zip.contains(OdsContent)) {
        checkOpenDocument(zip);
        return readWith(OdsReader(zip.read(OdsContent)), sheetIndex);
    }
    if (zip.contains(QStringLiteral("_rels/.rels"))
        || zip.contains(QStringLiteral("xl/workbook.xml")))
        return readWith(XlsxReader(zip), sheetIndex);
    throw Error(QStringLiteral("plik jest archiwum zip, ale nie skoroszytem .ods ani .xlsx (nie "
                               "ma w nim części content.xml ani xl/workbook.xml)"));
}
