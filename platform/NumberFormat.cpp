/*
 * Turns doubles into text, either with up to 15 significant digits or with two decimals. The text
 * is built with a point, and the caller's separator goes in last because the trimming of zeros
 * looks for a point.
 */
#include "NumberFormat.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Precision = 15;

QString withSeparator(QString text, QChar separator)
{
    text.replace(u'.', separator);
    return text;
}

void dropTrailingZeros(QString& mantissa)
{
    // Without a point the zeros are part of the integer: 100 must not become 1.
    if (!mantissa.contains(u'.'))
        return;
    while (mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.endsWith(u'.'))
        mantissa.chop(1);
}

} // namespace

QString formatGeneral(double value, QChar separator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Catches negative zero too, which would otherwise come out as "-0".
    if (value == 0)
        return QStringLiteral("0");

    // The decimal exponent after rounding to 15 significant digits decides the notation.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", Precision - 1, value);
    const QString scientific = QString::fromLatin1(buffer);
    const qsizetype e = scientific.indexOf(u'e');
    const int exponent = scientific.mid(e + 1).toInt();

    if (std::fabs(value) >= 0.00001 && exponent < Precision) {
        // 123.456 has exponent 2, so it gets 12 decimals, 15 digits in all, before its zeros are
        // dropped.
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, Precision - 1 - exponent), value);
        QString fixed = QString::fromLatin1(buffer);
        dropTrailingZeros(fixed);
        return withSeparator(fixed, separator);
    }
    QString mantissa = scientific.left(e);
    dropTrailingZeros(mantissa);
    return withSeparator(mantissa, separator) + u'E' + QString::number(exponent);
}

QString formatFixed2(double value, QChar separator)
{
    // The largest double has 309 digits before the point, so any value fits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return withSeparator(QString::fromLatin1(buffer), separator);
}

QChar decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}
