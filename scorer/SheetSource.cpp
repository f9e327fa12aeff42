#include "SheetSource.h"

#include "WorkbookReader.h"
#include "ZipArchive.h"
#include "core/Error.h"

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const QChar WorkbookSeparator = u';';
const QString WorkbookLineEnd = QStringLiteral("\r\n");

SheetSource csvSource(const QByteArray& bytes)
{
    // decodeAnsiText ends a text at a zero byte; here that would drop the rest of the sheet.
    if (bytes.contains('\0'))
        throw Error(QStringLiteral("plik zawiera bajty zerowe, więc nie jest tekstem CSV (może "
                                   "to UTF-16?); zapisz arkusz jako CSV w UTF-8"));
    SheetSource source;
    source.encoding = ansiEncodingOf(bytes);
    source.byteOrderMark = source.encoding == AnsiEncoding::Utf8 && bytes.startsWith(ByteOrderMark);
    const QString text = decodeAnsiText(bytes);
    if (text.trimmed().isEmpty())
        throw Error(QStringLiteral("arkusz jest pusty"));
    source.layout = csvLayoutOf(text);
    source.table = readCsv(text, source.layout.separator);
    if (source.layout.headerRow >= source.table.records.size())
        throw Error(QStringLiteral("arkusz jest pusty"));
    return source;
}

// A cell's value as the scorer reads it and as a Polish spreadsheet reads it back from CSV.
CsvField fieldOf(const WorkbookCell& cell)
{
    if (cell.isNumber())
        return CsvField { QString(cell.value).replace(u'.', u','), false };
    return CsvField { cell.value, false };
}

SheetSource workbookSource(const QByteArray& bytes, int sheetIndex)
{
    const Workbook workbook = readWorkbook(bytes, sheetIndex);
    SheetSource source;
    source.format = SheetSource::Format::Workbook;
    source.sheetNames = workbook.sheetNames;
    source.hidden = workbook.hidden;
    source.activeSheet = workbook.activeSheet;
    source.sheetIndex = workbook.sheetIndex;
    for (const QList<WorkbookCell>& row : workbook.table.rows) {
        CsvRecord record;
        QList<bool> numbers;
        for (const WorkbookCell& cell : row) {
            record << fieldOf(cell);
            numbers << cell.isNumber();
        }
        source.table.records << record;
        source.table.firstLines << int(source.table.records.size());
        source.table.lineEnds << WorkbookLineEnd;
        source.numberCells << numbers;
    }
    if (source.table.records.isEmpty())
        throw Error(QStringLiteral("arkusz \"%1\"%2 jest pusty")
                        .arg(workbook.sheetNames.value(workbook.sheetIndex),
                            source.isHidden() ? QStringLiteral(" (ukryty)") : QString()));
    source.layout.separator = WorkbookSeparator;
    source.layout.headerRow = findHeaderRow(source.table.records);
    return source;
}

// A text a spreadsheet opening the CSV would take for a formula (Excel: = + - @, and a tab or
// a line end before them) is written with the apostrophe that keeps a typed entry text; the
// workbook's own text cell "=B2/40" and a formula the workbook holds no value for then never
// compute against the CSV's shifted columns. Numbers stay numbers, a negative one too.
bool looksLikeFormula(const QString& text)
{
    static const QString Starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && Starts.contains(text.front());
}

CsvTable asData(const SheetSource& source, const ScoredTable& scored)
{
    CsvTable table = scored.table;
    for (qsizetype record = 0; record < table.records.size(); ++record) {
        CsvRecord& fields = table.records[record];
        for (qsizetype column = 0; column < fields.size(); ++column) {
            const int from = int(scored.sourceColumns.value(column, -1));
            const bool number = from >= 0 && source.isNumberCell(int(record), from);
            if (!number && looksLikeFormula(fields[column].text))
                fields[column].text.prepend(u'\'');
        }
    }
    return table;
}

} // namespace

bool isWorkbookFile(const QByteArray& bytes)
{
    return isZipArchive(bytes) || isCompoundFile(bytes);
}

bool SheetSource::isNumberCell(int record, int column) const
{
    return numberCells.value(record).value(column);
}

SheetSource readSheetSource(const QByteArray& bytes, int sheetIndex)
{
    // An old .xls and an .xlsx saved with a password to open it: the workbook reader tells
    // which, and says what to do.
    if (isWorkbookFile(bytes))
        return workbookSource(bytes, sheetIndex);
    return csvSource(bytes);
}

int sheetIndexOf(const QStringList& sheetNames, const QString& choice)
{
    if (const qsizetype named = sheetNames.indexOf(choice); named >= 0)
        return int(named);
    bool number = false;
    const int position = choice.toInt(&number);
    if (number && position >= 1 && position <= sheetNames.size())
        return position - 1;
    throw Error(QStringLiteral("skoroszyt nie ma arkusza \"%1\"; jego arkusze to: \"%2\" (albo "
                               "ich numery od 1 do %3)")
                    .arg(choice, sheetNames.join(QStringLiteral("\", \"")))
                    .arg(sheetNames.size()));
}

QByteArray scoredCsv(const SheetSource& source, const ScoredTable& scored)
{
    if (source.format == SheetSource::Format::Workbook)
        return ByteOrderMark + writeCsv(asData(source, scored), WorkbookSeparator).toUtf8();
    QByteArray bytes = source.byteOrderMark ? ByteOrderMark : QByteArray();
    return bytes + encodeAnsiText(writeCsv(scored.table, scored.layout.separator), source.encoding);
}
