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
    // Reads the list of sheets; raises Error for a content part that is not a spreadsheet's.
    // The settings part (may be empty) names the sheet shown when the file was saved.
    explicit OdsReader(const QByteArray& contentXml, const QByteArray& settingsXml = {});

    QStringList sheetNames() const { return m_sheetNames; }
    // Per sheet: whether its table style hides it.
    QList<bool> hiddenSheets() const { return m_hidden; }
    // The sheet shown when the file was saved, or -1 when the settings name none.
    int activeTab() const { return m_activeTab; }
    // Raises Error also for an index without a sheet.
    SheetTable sheet(int index) const;

private:
    static QString activeTableIn(const QByteArray& settingsXml);

    QByteArray m_contentXml;
    QStringList m_sheetNames;
    QList<bool> m_hidden;
    int m_activeTab = -1;
};
