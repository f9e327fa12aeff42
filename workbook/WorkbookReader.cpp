#include "WorkbookReader.h"

#include "OdsReader.h"
#include "XlsxReader.h"
#include "ZipArchive.h"
#include "core/Error.h"

namespace {

const QString OdsContent = QStringLiteral("content.xml");
const QString OdsSettings = QStringLiteral("settings.xml");
const QString OdsManifest = QStringLiteral("META-INF/manifest.xml");
const QString Damaged = QStringLiteral("skoroszyt jest uszkodzony");
const QString SaveAgain = QStringLiteral("; otwórz go w arkuszu kalkulacyjnym i zapisz ponownie");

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

// The sheet a spreadsheet program opens the workbook on: the tab it was saved on when that is
// visible, else the first visible one.
int openingSheet(int activeTab, const QList<bool>& hidden)
{
    if (activeTab >= 0 && activeTab < hidden.size() && !hidden[activeTab])
        return activeTab;
    const qsizetype visible = hidden.indexOf(false);
    if (visible >= 0)
        return int(visible);
    return activeTab >= 0 && activeTab < hidden.size() ? activeTab : 0;
}

// No sheet index: the list of sheets only.
constexpr int NoSheet = -2;

template <typename Reader> Workbook readWith(const Reader& reader, int sheetIndex)
{
    Workbook workbook;
    workbook.sheetNames = reader.sheetNames();
    if (workbook.sheetNames.isEmpty())
        throw Error(QStringLiteral("skoroszyt nie ma żadnego arkusza"));
    workbook.hidden = reader.hiddenSheets();
    workbook.activeSheet = openingSheet(reader.activeTab(), workbook.hidden);
    if (sheetIndex == NoSheet)
        return workbook;
    workbook.sheetIndex = sheetIndex == ActiveSheet ? workbook.activeSheet : sheetIndex;
    workbook.table = reader.sheet(workbook.sheetIndex);
    return workbook;
}

Workbook readArchive(const QByteArray& bytes, int sheetIndex)
{
    const ZipArchive zip(bytes);
    if (zip.contains(OdsContent)) {
        checkOpenDocument(zip);
        const QByteArray settings
            = zip.contains(OdsSettings) ? zip.read(OdsSettings) : QByteArray();
        return readWith(OdsReader(zip.read(OdsContent), settings), sheetIndex);
    }
    if (zip.contains(QStringLiteral("_rels/.rels"))
        || zip.contains(QStringLiteral("xl/workbook.xml")))
        return readWith(XlsxReader(zip), sheetIndex);
    throw Error(QStringLiteral("plik jest archiwum zip, ale nie skoroszytem .ods ani .xlsx (nie "
                               "ma w nim części content.xml ani xl/workbook.xml)"));
}

Workbook readOrAdvise(const QByteArray& bytes, int sheetIndex)
{
    try {
        return readArchive(bytes, sheetIndex);
    } catch (const Error& error) {
        // Whichever part found the damage, the way out is the same: the program that made the
        // file writes it whole again.
        if (error.message().contains(Damaged) && !error.message().endsWith(SaveAgain))
            throw Error(error.message() + SaveAgain);
        throw;
    }
}

} // namespace

Workbook readWorkbook(const QByteArray& bytes, int sheetIndex)
{
    if (sheetIndex < 0 && sheetIndex != ActiveSheet)
        throw Error(QStringLiteral("skoroszyt nie ma arkusza nr %1").arg(sheetIndex + 1));
    return readOrAdvise(bytes, sheetIndex);
}

Workbook readWorkbookSheets(const QByteArray& bytes)
{
    return readOrAdvise(bytes, NoSheet);
}
