#include "SheetSource.h"

#include "Error.h"
#include "WorkbookReader.h"

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");
// Workbooks: .xlsx and .ods are zip archives, .xls a compound document of the old Office.
const QByteArray ZipSignature("PK\x03\x04");
const QByteArray CompoundDocumentSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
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
        throw Error(QStringLiteral("arkusz \"%1\" jest pusty")
                        .arg(workbook.sheetNames.value(workbook.sheetIndex)));
    source.layout.separator = WorkbookSeparator;
    source.layout.headerRow = findHeaderRow(source.table.records);
    return source;
}

} // namespace

bool SheetSource::isNumberCell(int record, int column) const
{
    return numberCells.value(record).value(column);
}

SheetSource readSheetSource(const QByteArray& bytes, int sheetIndex)
{
    if (bytes.startsWith(CompoundDocumentSignature))
        throw Error(QStringLiteral("to skoroszyt starego Excela (.xls), którego ten program nie "
                                   "czyta; otwórz go w arkuszu kalkulacyjnym i zapisz jako .xlsx, "
                                   ".ods lub CSV (Zapisz jako), a ten plik podaj tutaj"));
    if (bytes.startsWith(ZipSignature))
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
        return ByteOrderMark + writeCsv(scored.table, WorkbookSeparator).toUtf8();
    QByteArray bytes = source.byteOrderMark ? ByteOrderMark : QByteArray();
    return bytes + encodeAnsiText(writeCsv(scored.table, scored.layout.separator), source.encoding);
}
