#pragma once

#include "SheetTable.h"

#include <QByteArray>
#include <QStringList>

// The sheets of an OpenDocument spreadsheet (.ods) from its content.xml, as LibreOffice Calc
// writes it: repeated rows and cells, covered (merged) cells, paragraphs with spaces, tabs and
// line breaks as elements, values in office:value and its kin.
class OdsReader
{
public:
    explicit OdsReader(const QByteArray& contentXml);

    // Raises Error for a part that is not a spreadsheet's content.
    QStringList sheetNames() const;
    // Raises Error also for an index without a sheet.
    SheetTable sheet(int index) const;

private:
    QByteArray m_contentXml;
};
