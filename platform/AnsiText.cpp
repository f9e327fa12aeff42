/*
 * Converts text between bytes and QString in one of two encodings, and splits it into lines. Bytes
 * that are valid UTF-8 are read as such, others as Windows-1250. ansiEncodingOf applies the same
 * test as decodeAnsiText, so its answer can be given to encodeAnsiText to write text back in the
 * encoding it was read from.
 */
#include "AnsiText.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The text ends at the first zero byte; what follows takes no part in decoding or in the choice of
// encoding.
void truncateAtZero(QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
}

} // namespace

QString decodeAnsiText(QByteArray bytes)
{
    truncateAtZero(bytes);

    // Stateless makes a sequence cut off at the end count as an error. A lone 0xBF, "ż" in
    // Windows-1250, is not valid UTF-8 and leads to the second decoder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1250("windows-1250");
    if (!windows1250.isValid()) // a Qt built without ICU knows no Windows code pages
        return QString::fromLatin1(bytes);
    return windows1250.decode(bytes);
}

AnsiEncoding ansiEncodingOf(QByteArray bytes)
{
    truncateAtZero(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // decode() converts only when its result is used
    return utf8.hasError() ? AnsiEncoding::Windows1250 : AnsiEncoding::Utf8;
}

QByteArray encodeAnsiText(const QString& text, AnsiEncoding encoding)
{
    if (encoding == AnsiEncoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
    if (!encoder.isValid()) // the inverse of decodeAnsiText's fallback on a Qt without ICU
        encoder = QStringEncoder(QStringEncoder::Latin1, QStringEncoder::Flag::Stateless);
    // Storing the result as a QByteArray carries out the conversion, which has to happen before
    // hasError() is asked.
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        throw Error(QStringLiteral("Tekstu nie da się zapisać w kodowaniu Windows-1250"));
    return bytes;
}

QString readAnsiTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    return decodeAnsiText(file.readAll());
}

// Accepts "\r\n", "\n" and a lone "\r" as line ends. "a\r\n\r\nb\n" gives "a", an empty line and
// "b": a break at the very end adds no further line, and an empty text gives an empty list.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // Skips the second half of a "\r\n" pair, which would otherwise count as an extra empty
        // line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}
