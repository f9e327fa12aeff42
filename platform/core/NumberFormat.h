#pragma once

#include <QChar>
#include <QString>

// The number texts of the kit. Each takes the decimal separator, so that callers pass the
// user's (decimalSeparator()) and tests pin it.

// General form: at most 15 significant digits, no trailing zeros, no separator for whole
// numbers; scientific ("1E-6", "1,5E20") only below 0.00001 or beyond 15 integer digits.
QString formatGeneral(double value, QChar separator);

// Fixed point with exactly `decimals` decimals, no thousands separators.
QString formatFixed(double value, int decimals, QChar separator);

// The decimal separator of the user's regional settings (LC_NUMERIC).
QChar decimalSeparator();
