#include "FloatConvert.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// From here on a double rounds to infinity as a float: halfway between the largest finite
// float and 2^128.
constexpr double FloatOverflowLimit = 0x1.ffffffp127;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Checks the text against the number format and returns it as plain ASCII with a point as the
// decimal separator, ready for the C library; nothing if the text is not a number.
std::optional<std::string> normalised(const QString& text, QChar separator)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;

    std::string ascii;
    ascii.reserve(end - begin);
    qsizetype i = begin;
    auto takeSign = [&] {
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ascii += char(text[i++].unicode());
    };
    auto takeDigits = [&] {
        const qsizetype first = i;
        while (i < end && isDigit(text[i]))
            ascii += char(text[i++].unicode());
        return i - first;
    };

    takeSign();
    qsizetype mantissaDigits = takeDigits();
    if (i < end && text[i] == separator) {
        ascii += '.';
        ++i;
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        takeSign();
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;
    return ascii;
}

// The C library reads numbers by the process locale, which a Qt program sets from the
// environment; the text is already normalised to the "C" form, so read it in that locale.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<double> tryStrToDouble(const QString& text, QChar separator)
{
    const std::optional<std::string> ascii = normalised(text, separator);
    if (!ascii)
        return std::nullopt;
    char* parsedEnd = nullptr;
    const double value = strtod_l(ascii->c_str(), &parsedEnd, cLocale());
    if (parsedEnd != ascii->c_str() + ascii->size() || std::isinf(value))
        return std::nullopt;
    return value;
}

std::optional<float> tryStrToFloat(const QString& text, QChar separator)
{
    const std::optional<double> value = tryStrToDouble(text, separator);
    if (!value || std::fabs(*value) >= FloatOverflowLimit)
        return std::nullopt;
    return static_cast<float>(*value);
}
