#pragma once

#include <QByteArray>

// An .ods's meta.xml counts its tables and cells; kept true when a sheet is added. The part is
// left as it is, byte for byte, where it says nothing of them or cannot be understood (no
// reader of ours needs it), and only the figures that change are written anew.

// An .ods's meta.xml with its document statistic's table count made `tables`, and its cell
// count (of the cells that hold something) changed by `cellsAdded`.
QByteArray metaCounting(const QByteArray& meta, int tables, qint64 cellsAdded);
