#pragma once

#include <QList>
#include <QString>

// How the kit names its points sheet and recognises it again: a workbook-level name
// ("KAMT_punkty_1") that refers to cell A1 of the sheet. A spreadsheet keeps such a name through
// its own saves (LibreOffice and Excel, .ods and .xlsx alike) and follows the sheet when it is
// renamed; a sheet that no such name refers to is not the kit's.

struct ExistingSheet
{
    QString name;
    bool replaceable = false; // the kit's own, as the kit wrote it
};

struct SheetPlace
{
    QString name; // as the sheet replaced spells it, or the free name
    int replaced = -1; // index of the sheet replaced, or -1 for a new sheet
};

// The first of sheetName, "sheetName (2)", "sheetName (3)", ... that no sheet has or whose sheet
// may be replaced; names compared as spreadsheets compare them, without regard to case.
SheetPlace placeFor(const QString& sheetName, const QList<ExistingSheet>& sheets);

// Whether a workbook-level name is one of the kit's marks, and the first mark name free.
bool isMarkName(const QString& name);
QString freeMarkName(const QStringList& taken);

// The sheet a mark refers to, by the reference's text: "'Punkty (2)'!$A$1" in .xlsx,
// "$'Punkty (2)'.$A$1" in .ods; empty for a reference to no single sheet.
QString sheetOfXlsxReference(const QString& reference);
QString sheetOfOdsReference(const QString& reference);
// The mark's reference to a sheet, quoted as each format quotes a sheet's name.
QString xlsxReference(const QString& sheet);
QString odsReference(const QString& sheet);
