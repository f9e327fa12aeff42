#pragma once

#include <QString>
#include <optional>

// Text to a signed 32-bit integer: optional leading blanks, then an optional sign and decimal
// digits, or a "$", "x" or "0x" prefix (any case) and hexadecimal digits, up to the end of the
// text. Decimal values must lie in the signed 32-bit range; hexadecimal ones take 32 bits.
std::optional<qint32> tryStrToInt(const QString& text);

// As tryStrToInt, but a refused text raises Error("'<text>' is not a valid integer value").
qint32 strToInt(const QString& text);
