#pragma once

#include <QString>
#include <optional>

// The kit's cell formats in an .xlsx's styles part (xl/styles.xml): a bold header, the light
// fill of the points columns, and both at once. Appended to the workbook's own lists of fonts,
// fills and cell formats, after hers, whose numbers never change; a format the part holds
// already, letter for letter (from the kit's earlier save), is used again, not added twice.
struct XlsxCellFormats
{
    QString styles; // the part's text with them
    int header = 0; // indices into the cell formats (cellXfs)
    int points = 0;
    int pointsHeader = 0;
};

// Nothing where the part lacks what the formats are built from: a font to make bold, a border
// and a fill list, the list of cell formats (or it is not XML).
std::optional<XlsxCellFormats> withKitFormats(const QString& styles);
