#include "DecimalText.h"

#include "core/FloatConvert.h"

#include <QLocale>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Beyond this no finite double, subnormals and the digits of the longest exact one included.
constexpr int LargestExponent = 400;
constexpr int SignificantDigits = 15;

} // namespace

std::optional<QString> plainDecimalText(QStringView text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';

    // The digits without the point, and where the point stands among them.
    QString digits;
    qsizetype point = -1;
    for (; at < text.size(); ++at) {
        if (isDigit(text[at]))
            digits += text[at];
        else if (text[at] == u'.' && point < 0)
            point = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (point < 0)
        point = digits.size();

    qint64 exponent = 0;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
            negativeExponent = text[at++] == u'-';
        const qsizetype exponentFrom = at;
        for (; at < text.size() && isDigit(text[at]); ++at) {
            if (exponent <= LargestExponent * 10)
                exponent = exponent * 10 + (text[at].unicode() - u'0');
        }
        if (at == exponentFrom)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (at != text.size())
        return std::nullopt;

    // Leading zeros carry nothing; the rest must stay within a double's reach.
    qsizetype firstNonZero = 0;
    while (firstNonZero < digits.size() && digits[firstNonZero] == u'0')
        ++firstNonZero;
    if (firstNonZero == digits.size())
        return QStringLiteral("0");
    const qint64 magnitude = point - firstNonZero + exponent; // digits before the point
    if (magnitude > LargestExponent || magnitude < -LargestExponent)
        return std::nullopt;

    digits = digits.mid(firstNonZero);
    qint64 wholeDigits = magnitude;
    QString whole, fraction;
    if (wholeDigits <= 0) {
        whole = QStringLiteral("0");
        fraction = QString(-wholeDigits, u'0') + digits;
    } else if (wholeDigits >= digits.size()) {
        whole = digits + QString(wholeDigits - digits.size(), u'0');
    } else {
        whole = digits.left(wholeDigits);
        fraction = digits.mid(wholeDigits);
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString result = negative ? QStringLiteral("-") : QString();
    result += whole;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    return result;
}

std::optional<QString> exactDecimalText(QStringView stored)
{
    // The form is checked here: the conversion also takes blanks around the number.
    if (!plainDecimalText(stored))
        return std::nullopt;
    const std::optional<double> value = tryStrToDouble(stored.toString(), u'.');
    if (!value)
        return std::nullopt;
    if (*value == 0)
        return QStringLiteral("0");
    // Spreadsheets show and compare a number to 15 significant digits: the binary tail of
    // =0,1+0,2 (0.30000000000000004) is no part of the value a teacher sees.
    // Near the largest double 15 digits round past it; there the value is kept whole.
    QString shown = QString::number(*value, 'g', SignificantDigits);
    if (!tryStrToDouble(shown, u'.'))
        shown = QString::number(*value, 'g', QLocale::FloatingPointShortest);
    return plainDecimalText(shown);
}
