#include "core/FloatConvert.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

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

#ifdef Q_OS_WIN
// MinGW's own conversions, correctly rounded. They read the decimal point of the C runtime's
// locale, which stays "C" in a Qt program on Windows: Qt sets it from the environment on Unix
// only, and nothing in the kit sets it.
double parseDouble(const char* text, char** end)
{
    return __mingw_strtod(text, end);
}

float parseFloat(const char* text, char** end)
{
    return __mingw_strtof(text, end);
}
#else
// The C library reads numbers by the process locale, which a Qt program sets from the
// environment; the text is already normalised to the "C" form, so read it in that locale.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

double parseDouble(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}

float parseFloat(const char* text, char** end)
{
    return strtof_l(text, end, cLocale());
}
#endif

// Reads the normalised text with the C library's conversion for the type, which rounds the
// decimal number once, straight to the nearest value of that type. (Reading a float through a
// double would round twice, and a number just beside a point halfway between two floats could
// end on the wrong one.) A number beyond the type's range comes back as infinity.
template <typename T>
std::optional<T> convert(const QString& text, QChar separator, T (*parse)(const char*, char**))
{
    const std::optional<std::string> ascii = normalised(text, separator);
    if (!ascii)
        return std::nullopt;
    char* parsedEnd = nullptr;
    const T value = parse(ascii->c_str(), &parsedEnd);
    if (parsedEnd != ascii->c_str() + ascii->size() || std::isinf(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> tryStrToDouble(const QString& text, QChar separator)
{
    return convert<double>(text, separator, parseDouble);
}

std::optional<float> tryStrToFloat(const QString& text, QChar separator)
{
    return convert<float>(text, separator, parseFloat);
}
