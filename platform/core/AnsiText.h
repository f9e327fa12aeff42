#pragma once

#include <QByteArray>
#include <QString>

// Decodes the bytes of a text file as a hand-edited Windows text: a zero byte ends the text;
// valid UTF-8 is read as UTF-8 and anything else as Windows-1250.
QString decodeAnsiText(QByteArray bytes);

// The two encodings decodeAnsiText tells apart.
enum class AnsiEncoding { Utf8, Windows1250 };

// The encoding decodeAnsiText reads these bytes in (up to a zero byte).
AnsiEncoding ansiEncodingOf(QByteArray bytes);

// Encodes a text for a file that was read with decodeAnsiText, so that it keeps its encoding.
// No byte-order mark is written. Raises Error for a character Windows-1250 has no byte for.
QByteArray encodeAnsiText(const QString& text, AnsiEncoding encoding);

// Reads a whole file with decodeAnsiText. A file that cannot be opened raises
// Error("Cannot open file <path>"), the path in the platform's native form.
QString readAnsiTextFile(const QString& path);

// Splits a text into lines at CR, LF or CR LF; a final line ending opens no further line.
QStringList splitLines(const QString& text);
