// Fuzz target of the stimulus data reader. The input bytes become a text twice: as the program
// reads dane.txt (decodeAnsiText) and as raw UTF-16 code units (zero characters, lone surrogates
// and anything else a QString can hold). Each text is parsed, then every section name the
// programs use, a name taken from the input and the labels found in the list are sought, and
// items are read from there until the data runs out.
//
// A finding is: a crash or sanitizer report; an exception that is not the kit's Error; an Error
// whose message is not one the reader or the integer conversion raises at that point; a broken
// invariant of the item list or the cursor.
#include "BasicRead.h"
#include "FuzzFinding.h"
#include "core/AnsiText.h"
#include "core/Error.h"
#include "core/IntConvert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

const char* const FuzzTargetName = "fuzz_reader";

namespace {

const QString LabelMark = QStringLiteral("_#_");
const QString NoMoreData = QStringLiteral("Nie ma więcej danych");
const QString LabelNotFound = QStringLiteral("Nie odnaleziono etykiety: ");
const QStringList SectionNames { QStringLiteral("DaneReakcjaProsta"),
    QStringLiteral("DaneReakcjaProstaProba"), QStringLiteral("DaneReakcjaZlozona"),
    QStringLiteral("DaneReakcjaZlozonaProba") };

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// What every entry of a parsed list must look like, whatever the text was.
void checkEntries(const QStringList& items)
{
    for (const QString& entry : items) {
        for (const char16_t removed : { u' ', u'\'', u'\r', u'\n', u'\0' })
            if (entry.contains(QChar(removed)))
                finding("entry holds a character that parsing removes", entry);
        if (!entry.endsWith(LabelMark) && entry.contains(QStringLiteral("DATA")))
            finding("data item holds the keyword", entry);
    }
}

// Seeks `name` and checks the outcome; says whether it was found.
bool checkSeek(TBasicRead& reader, const QString& name, bool mustExist)
{
    const int before = reader.cursor();
    const std::optional<QString> error = errorOf([&] { reader.SeekLabel(name); });
    if (error) {
        if (*error != LabelNotFound + name)
            finding("unexpected error from SeekLabel", *error);
        if (mustExist)
            finding("label entry present but not found", name);
        if (reader.cursor() != before)
            finding("failed SeekLabel moved the cursor", name);
        return false;
    }
    const int at = reader.cursor();
    if (at < 0 || at >= reader.items().size())
        finding("SeekLabel left the cursor outside the list", name);
    const QString& found = reader.items()[at];
    if (found.compare(name.toUpper() + LabelMark, Qt::CaseInsensitive) != 0)
        finding("SeekLabel stopped at another entry", found);
    for (int i = 0; i < at; ++i)
        if (reader.items()[i].compare(found, Qt::CaseInsensitive) == 0)
            finding("SeekLabel passed over an earlier equal label", found);
    return true;
}

// Reads until the data runs out, as text or as integers in the order the bits of `pattern`
// say, and checks each result and error against the list itself.
void readToEnd(TBasicRead& reader, unsigned pattern)
{
    const QStringList& items = reader.items();
    for (qsizetype step = 0; step <= items.size(); ++step) {
        qsizetype expected = reader.cursor();
        while (expected >= 0 && expected < items.size() && items[expected].contains(LabelMark))
            ++expected;
        const bool asInt = (pattern >> (step % 8)) & 1;
        QString item;
        qint32 value = 0;
        const std::optional<QString> error = errorOf([&] {
            if (asInt)
                value = reader.NextInt();
            else
                item = reader.NextItem();
        });
        if (error == NoMoreData) {
            if (reader.cursor() != -1)
                finding("data ran out but the cursor is not -1");
            for (int again = 0; again < 2; ++again)
                if (errorOf([&] { reader.NextInt(); }) != NoMoreData || reader.cursor() != -1)
                    finding("reading after the end did not fail the same way");
            return;
        }
        if (expected < 0 || expected >= items.size())
            finding("a read succeeded with no data item left");
        if (reader.cursor() != expected + 1)
            finding("the cursor does not stand behind the next data item");
        const QString& read = items[expected];
        if (error) {
            if (!asInt || *error != QStringLiteral("'%1' is not a valid integer value").arg(read))
                finding("unexpected error while reading", *error);
            if (tryStrToInt(read))
                finding("conversion error on a convertible item", read);
        } else if (asInt ? std::optional(value) != tryStrToInt(read) : item != read) {
            finding("read value differs from the list entry", read);
        }
    }
    finding("reading did not run out within the list length");
}

void exercise(const QString& text, unsigned pattern)
{
    std::optional<TBasicRead> parsed;
    if (const auto error = errorOf([&] { parsed.emplace(text); }))
        finding("construction raised an error", *error);
    TBasicRead& reader = *parsed;
    if (reader.cursor() != 0)
        finding("cursor not 0 after construction");
    checkEntries(reader.items());

    // The program hands the reader its file as lines joined by CR LF: the same list must come.
    const QString rejoined = splitLines(text).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (TBasicRead(rejoined).items() != reader.items())
        finding("lines joined again give another list", text.left(200));

    // Every section name the programs use and a name as a caller might write it (the text's
    // first line up to its first colon); from each one found, the items to the end. Only the
    // first pass reads integers as the pattern says: the others read text, so that the cost of
    // the conversion errors does not grow with the number of labels.
    QStringList names = SectionNames;
    names << text.section(u'\n', 0, 0).section(u':', 0, 0);
    unsigned readPattern = pattern;
    for (const QString& name : names) {
        if (checkSeek(reader, name, false)) {
            readToEnd(reader, readPattern);
            readPattern = 0;
        }
    }

    // The first labels of the list must be found again by their own names, ASCII ones also
    // in lower case.
    int labels = 0;
    for (const QString& entry : reader.items()) {
        if (!entry.endsWith(LabelMark) || ++labels > 4)
            continue;
        const QString name = entry.chopped(LabelMark.size());
        checkSeek(reader, name, true);
        if (isAscii(name))
            checkSeek(reader, name.toLower(), true);
    }
    if (labels > 0)
        readToEnd(reader, readPattern);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const unsigned pattern = size > 0 ? data[0] : 0;
    exercise(decodeAnsiText(bytes), pattern);
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size / 2 * sizeof(char16_t));
    exercise(units, pattern);
    return 0;
}
