// Fuzz target of the CSV reader and writer of kamt-punkty, and of the whole sheet scoring
// behind them. The input bytes become a text twice: as the scorer reads a sheet
// (decodeAnsiText) and as raw UTF-16 code units (zero characters, lone surrogates and anything
// else a QString can hold); the first byte chooses the separator.
//
// A finding is: a crash or sanitizer report; an exception that is not the kit's Error; an error
// message that does not name a line of the text; a table the writer does not give back, that is:
// written and read again with the same separator it differs, or the writer's text is not the
// text read; a head of the text that is not the table's first records; a scored sheet that lost
// its byte-order mark, a refusal or warning that names no row, or a count of refused rows beyond
// the refusals.
#include "CsvTable.h"
#include "CsvTexts.h"
#include "FuzzFinding.h"
#include "SheetScorer.h"
#include "core/AnsiText.h"
#include "core/Error.h"

#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

const char* const FuzzTargetName = "fuzz_csv";

namespace {

int lineCount(const QString& text)
{
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n'
            || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++lines;
    }
    return lines;
}

void checkLineOfError(const QString& message, const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^linia (\\d+): \\S"));
    const QRegularExpressionMatch match = pattern.match(message);
    if (!match.hasMatch())
        finding("error names no line", message);
    const int line = match.captured(1).toInt();
    if (line < 1 || line > lineCount(text))
        finding("error names a line outside the text", message);
}

void exercise(const QString& text, QChar separator)
{
    CsvTable table;
    if (const auto error = errorOf([&] { table = readCsv(text, separator); })) {
        checkLineOfError(*error, text);
        return;
    }
    if (table.firstLines.size() != table.records.size()
        || table.lineEnds.size() != table.records.size())
        finding("a first line and a line end for every record");
    for (qsizetype i = 0; i < table.firstLines.size(); ++i) {
        if (table.firstLines[i] < (i == 0 ? 1 : table.firstLines[i - 1] + 1))
            finding("records' first lines do not ascend");
    }

    const int headSize = int(text.size() % 4);
    if (readCsvHead(text, separator, headSize) != table.records.mid(0, headSize))
        finding("the head differs from the table's first records");

    const QString written = writeCsv(table, separator);
    CsvTable again;
    if (const auto error = errorOf([&] { again = readCsv(written, separator); }))
        finding("the written table cannot be read", *error);
    if (textsOf(again) != textsOf(table))
        finding("written and read again, the table differs", text);
    for (qsizetype r = 0; r < table.records.size(); ++r) {
        for (qsizetype f = 0; f < table.records[r].size(); ++f) {
            if (table.records[r][f].quoted && !again.records[r][f].quoted)
                finding("a quoted field lost its quotes");
        }
    }
    if (written != text)
        finding("the writer does not give back the text it read", text);
}

void exerciseSheet(const QByteArray& bytes)
{
    ScoredSheet sheet;
    if (errorOf([&] { sheet = scoreSheet(bytes); }))
        return;
    const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom) && ansiEncodingOf(bytes) == AnsiEncoding::Utf8
        && !sheet.bytes.startsWith(bom))
        finding("the byte-order mark was lost");
    for (const QString& message : sheet.refusals + sheet.warnings) {
        if (!message.startsWith(QStringLiteral("wiersz ")))
            finding("a refusal or warning names no row", message);
    }
    if (sheet.refusedRows < 0 || sheet.refusedRows > sheet.refusals.size())
        finding("more refused rows than refusals");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QChar separator = size > 0 && (data[0] & 1) ? u',' : u';';
    exercise(decodeAnsiText(bytes), separator);
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size / 2 * sizeof(char16_t));
    exercise(units, separator);
    exerciseSheet(bytes);
    return 0;
}
