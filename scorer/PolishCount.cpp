/*
 * Picks a noun's Polish form from the last one or two digits of the count.
 */
#include "PolishCount.h"

QString polishCount(qint64 count, const QString& one, const QString& few, const QString& many)
{
    const qint64 tens = count % 100;
    const qint64 ones = count % 10;
    if (count == 1)
        return QStringLiteral("1 ") + one;
    // For 112 tens is 12, so it takes many; 122 takes few.
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return QStringLiteral("%1 %2").arg(count).arg(few);
    return QStringLiteral("%1 %2").arg(count).arg(many);
}
