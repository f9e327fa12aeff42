#include "CellAddress.h"

#include "WorkbookLimits.h"

QString columnName(qint64 column)
{
    QString name;
    for (qint64 n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + int((n - 1) % 26)));
    return name;
}

QString CellAddress::name() const
{
    return columnName(column) + QString::number(row + 1);
}

std::optional<CellAddress> CellAddress::parse(QStringView name)
{
    qsizetype at = 0;
    const auto skipDollar = [&] {
        if (at < name.size() && name[at] == u'$')
            ++at;
    };
    skipDollar();
    qint64 column = 0;
    const qsizetype lettersFrom = at;
    for (; at < name.size() && name[at].isLetter() && name[at].unicode() < 128; ++at) {
        column = column * 26 + (name[at].toUpper().unicode() - u'A' + 1);
        if (column > WorkbookLimits::Columns)
            return std::nullopt;
    }
    if (at == lettersFrom)
        return std::nullopt;
    skipDollar();
    qint64 row = 0;
    const qsizetype digitsFrom = at;
    for (; at < name.size() && name[at] >= u'0' && name[at] <= u'9'; ++at) {
        row = row * 10 + (name[at].unicode() - u'0');
        if (row > WorkbookLimits::Rows)
            return std::nullopt;
    }
    if (at == digitsFrom || at != name.size() || row == 0)
        return std::nullopt;
    return CellAddress { row - 1, column - 1 };
}
