#pragma once

#include <QChar>
#include <QString>
#include <optional>

// Text to a floating-point number in the user's regional format: optional blanks (spaces)
// before and after; an optional sign; decimal digits with at most one decimal separator (the
// given one only), at least one digit before or after it (",5" and "5," are numbers); then
// optionally "E" or "e", an optional sign and at least one digit. Anything else, thousands
// separators, "nan", "inf" and an empty text are refused. The value is correctly rounded; a
// magnitude beyond the largest finite double is refused, one too small rounds towards zero.
std::optional<double> tryStrToDouble(const QString& text, QChar separator);

// As tryStrToDouble, but the decimal number is rounded straight to the nearest single-precision
// value: a magnitude that would round beyond the largest finite float is refused, one too small
// becomes a subnormal number or zero.
std::optional<float> tryStrToFloat(const QString& text, QChar separator);
