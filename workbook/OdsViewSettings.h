#pragma once

#include <QByteArray>
#include <QString>

// An .ods's settings.xml with the view of one sheet (its entry in the "Tables" map of the first
// view, as LibreOffice writes it) made to show its first `rows` rows frozen above the rest,
// scrolled to the top. That sheet's entry is written anew (it is the kit's sheet's), the map
// or the view added where there is none; every other byte stays. The part is left as it is
// where it has no view settings or cannot be read.
QByteArray settingsWithFrozenRows(const QByteArray& settings, const QString& sheet, int rows);
