#pragma once

#include <QtGlobal>

// How much of a workbook the reader takes on. A class's sheet is a few hundred cells; these
// bounds keep a damaged or hostile file (a zip bomb, a row repeated a million times) from
// taking the machine's memory, and are far above any real class's workbook.
namespace WorkbookLimits {

// A spreadsheet's own grid (LibreOffice and Excel): places beyond it are not cells.
constexpr qint64 Rows = 1048576;
constexpr qint64 Columns = 16384;
// The cells of the table read, counted from A1 to the last cell that holds something.
constexpr qint64 Cells = 1000000;
// One part of the zip, uncompressed.
constexpr qint64 PartBytes = 64 * 1024 * 1024;
// The characters of all texts read from one sheet.
constexpr qint64 TextCharacters = 64 * 1024 * 1024;

} // namespace WorkbookLimits
