#pragma once

#include <QByteArray>
#include <QStringList>

// An .xlsx's extended properties (docProps/app.xml), which list its sheets, kept true to the
// sheets when a sheet is added. The part is left as it is, byte for byte, where it says nothing
// of the sheets or cannot be understood (no reader of ours needs it), and only the figures and
// names that change are written anew.

// An .xlsx's docProps/app.xml with its worksheets listed as given: the count of the worksheets'
// group in HeadingPairs, that group's titles in TitlesOfParts and the size of that list. The
// group is the one named "Worksheets", or (a localized Excel names it in its own language) the
// first whose titles all are worksheets of the workbook, `known`.
QByteArray appPropertiesListing(
    const QByteArray& app, const QStringList& known, const QStringList& worksheets);
