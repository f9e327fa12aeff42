#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A number as a spreadsheet file stores it (an XML Schema double: "0.336", "-1.5E-05", "1E+15")
// written as plain decimal text with a '.' point and no exponent, by moving the digits, so that
// no digit changes: "0.336" stays "0.336", "3.36E-1" becomes "0.336", "1E+15" becomes
// "1000000000000000". Leading zeros of the whole part and trailing zeros of the fraction go;
// "-0" is "0". Nothing for anything that is not such a number (a blank, "NaN", "INF", a comma,
// a magnitude no double has).
std::optional<QString> exactDecimalText(QStringView stored);
