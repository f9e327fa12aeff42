#pragma once

#include <QByteArray>
#include <QStringList>

// The parts of a workbook that describe it rather than hold it, kept true to the sheets when a
// sheet is added. Each is left as it is, byte for byte, where it says nothing of the sheets or
// cannot be understood (no reader of ours needs it), and only the figures and names that change
// are written anew.

// An .xlsx's docProps/app.xml with its worksheets listed as given: the count of the worksheets'
// group in HeadingPairs, that group's titles in TitlesOfParts and the size of that list. The
// group is the one named "Worksheets", or (a localized Excel names it in its own language) the
// first whose titles all are worksheets of the workbook, `known`.
QByteArray appPropertiesListing(
    const QByteArray& app, const QStringList& known, const QStringList& worksheets);

// An .ods's meta.xml with its document statistic's table count made `tables`, and its cell
// count (of the cells that hold something) changed by `cellsAdded`.
QByteArray metaCounting(const QByteArray& meta, int tables, qint64 cellsAdded);
