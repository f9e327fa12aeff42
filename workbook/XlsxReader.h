#pragma once

#include "PackageRelationships.h"
#include "SheetTable.h"

#include <QHash>
#include <QStringList>

class XmlPart;
class ZipArchive;

// The sheets of an Office Open XML workbook (.xlsx) as Excel and LibreOffice write it: the
// workbook part found through the package's relationships, its sheets' parts through its own,
// shared strings, styles (for dates), cells placed by their references, inline strings,
// formulas' cached values and merged areas.
class XlsxReader
{
public:
    // Reads the package's and the workbook's relationships and the list of sheets; raises
    // Error for a package that is not a workbook or is damaged.
    explicit XlsxReader(const ZipArchive& zip);

    QStringList sheetNames() const;
    // Per sheet: hidden or very hidden.
    QList<bool> hiddenSheets() const;
    // The tab the workbook was saved on (its first window's), or -1 when it names none.
    int activeTab() const { return m_activeTab; }
    // Raises Error also for an index without a sheet.
    SheetTable sheet(int index) const;

private:
    struct Sheet
    {
        QString name;
        QString relationship;
        bool hidden = false;
    };

    void readActiveTab(XmlPart& part);
    // The target of the workbook's relationship of that kind ("styles"), or nothing.
    QString partOf(QStringView kind) const;

    const ZipArchive& m_zip;
    QString m_workbookPart;
    QList<Sheet> m_sheets;
    QHash<QString, PackageRelationship> m_relationships; // by id
    bool m_date1904 = false;
    int m_activeTab = -1;
};
