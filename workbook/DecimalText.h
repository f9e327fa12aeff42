#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A number as a spreadsheet file stores it (an XML Schema double: "0.336", "-1.5E-05",
// "1E-005", or Excel's seventeen digits "0.33600000000000002") as the value the spreadsheet
// holds: the double it stands for, to the 15 significant digits a spreadsheet shows and compares
// (0.30000000000000004, as =0,1+0,2 stores it, is 0.3), with a '.' point and no exponent:
// "0.336", "-0.000015", "0.00001". A value typed as 0.336 gives "0.336" whichever program saved
// it. "-0" is "0". Nothing for anything that is
// not such a number (blanks around it, a comma, "NaN", "INF", a magnitude beyond a double's).
std::optional<QString> exactDecimalText(QStringView stored);

// A decimal number text with an optional exponent ("1e-05", "-3.36E+2") written without it by
// moving its digits ("0.00001", "-336"); nothing for a text of another form or with an exponent
// beyond 400.
std::optional<QString> plainDecimalText(QStringView number);
