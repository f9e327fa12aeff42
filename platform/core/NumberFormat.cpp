#include "core/NumberFormat.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace {

constexpr int Precision = 15;

// The digits of `value` in the C form, whatever the process's locale: std::to_chars never
// reads LC_NUMERIC, so the decimal separator is always a point here.
QString digits(double value, std::chars_format format, int precision)
{
    char buffer[400];
    const std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString withSeparator(QString text, QChar separator)
{
    text.replace(u'.', separator);
    return text;
}

void dropTrailingZeros(QString& mantissa)
{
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
    if (value == 0)
        return QStringLiteral("0");

    // The decimal exponent after rounding to 15 significant digits decides the notation.
    const QString scientific = digits(value, std::chars_format::scientific, Precision - 1);
    const qsizetype e = scientific.indexOf(u'e');
    const int exponent = scientific.mid(e + 1).toInt();

    if (std::fabs(value) >= 0.00001 && exponent < Precision) {
        QString fixed
            = digits(value, std::chars_format::fixed, std::max(0, Precision - 1 - exponent));
        dropTrailingZeros(fixed);
        return withSeparator(fixed, separator);
    }
    QString mantissa = scientific.left(e);
    dropTrailingZeros(mantissa);
    return withSeparator(mantissa, separator) + u'E' + QString::number(exponent);
}

QString formatFixed(double value, int decimals, QChar separator)
{
    return withSeparator(digits(value, std::chars_format::fixed, decimals), separator);
}

QChar decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}
