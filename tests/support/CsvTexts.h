#pragma once

#include "CsvTable.h"

#include <QList>
#include <QStringList>

// The fields' texts of every record of `table`, without their quoting: what two tables must
// agree on to hold the same sheet.
inline QList<QStringList> textsOf(const CsvTable& table)
{
    QList<QStringList> records;
    for (const CsvRecord& record : table.records) {
        QStringList fields;
        for (const CsvField& field : record)
            fields << field.text;
        records << fields;
    }
    return records;
}
