#pragma once

#include <QString>

// A count with its noun in the Polish form for that number: "1 pole", "3 pola", "5 pól",
// "22 pola", "12 pól". `one` is the singular, `few` the plural after 2, 3, 4 (and 22, 23, 24,
// but not 12, 13, 14), `many` the plural after every other number, 0 included.
QString polishCount(qint64 count, const QString& one, const QString& few, const QString& many);
