#include "SheetTable.h"

QList<QStringList> SheetTable::texts() const
{
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const QList<WorkbookCell>& row : rows) {
        QStringList values;
        values.reserve(row.size());
        for (const WorkbookCell& cell : row)
            values << cell.value;
        texts << values;
    }
    return texts;
}
