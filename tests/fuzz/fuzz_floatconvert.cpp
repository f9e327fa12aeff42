// Differential fuzz target of the floating-point conversion: the platform's tryStrToDouble and
// tryStrToFloat against a plain restatement of the number format that leaves the arithmetic to
// std::from_chars, under a decimal comma and a decimal point. Both must refuse the same texts and
// give bit for bit the same value (the sign of zero included) for the rest.
//
// The format: blanks (spaces only) may stand before and after; an optional sign; digits with at
// most one decimal separator and at least one digit; optionally "E" or "e", an optional sign and
// at least one digit. The value is the one nearest to the decimal number in the target type; a
// number that rounds beyond the type's largest finite value is refused, one too small in magnitude
// becomes a subnormal number or zero without failing.
#include "core/FloatConvert.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool allDigits(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Decimal
{
    std::string text; // for from_chars: no "+", a point as separator
    bool negative = false;
    long long order = 0; // the power of ten of the first significant digit, saturated
    bool zero = true;
};

std::optional<Decimal> simpleParse(const QString& input, char separator)
{
    if (std::any_of(input.begin(), input.end(), [](QChar c) { return c.unicode() > 127; }))
        return std::nullopt;
    std::string s = input.toStdString();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();

    Decimal d;
    if (s.starts_with('+') || s.starts_with('-')) {
        d.negative = s.front() == '-';
        s.erase(0, 1);
    }

    const size_t e = s.find_first_of("eE");
    const bool hasExponent = e != std::string::npos;
    std::string exponent = hasExponent ? s.substr(e + 1) : "0";
    std::string mantissa = s.substr(0, e);
    bool exponentNegative = false;
    if (exponent.starts_with('+') || exponent.starts_with('-')) {
        exponentNegative = exponent.front() == '-';
        exponent.erase(0, 1);
    }
    if (exponent.empty() || !allDigits(exponent))
        return std::nullopt;

    const size_t point = mantissa.find(separator);
    const std::string whole = mantissa.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;

    d.text = std::string(d.negative ? "-" : "") + whole + "." + fraction + "e"
        + (exponentNegative ? "-" : "") + exponent;

    // Only the size of the number matters for the range, so the exponent is cut short far
    // beyond any order a double can reach.
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.erase(0, 1);
    long long order = exponent.size() > 9 ? 1000000000ll : std::stoll(exponent);
    if (exponentNegative)
        order = -order;
    const std::string digits = whole + fraction;
    const size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) {
        d.zero = false;
        d.order = order + (long long)whole.size() - 1 - (long long)first;
    }
    return d;
}

template <typename T> std::optional<T> simpleConvert(const QString& input, char separator)
{
    const std::optional<Decimal> d = simpleParse(input, separator);
    if (!d)
        return std::nullopt;
    T value {};
    const char* end = d->text.data() + d->text.size();
    const std::from_chars_result result = std::from_chars(d->text.data(), end, value);
    if (result.ptr != end)
        return std::nullopt; // cannot happen for a text that passed the format
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports a result beyond the type either way; a tiny one is zero.
        if (!d->zero && d->order > 0)
            return std::nullopt;
        return d->negative ? -T(0) : T(0);
    }
    return value;
}

template <typename T> std::string shown(std::optional<T> value)
{
    if (!value)
        return "refused";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", double(*value));
    return buffer;
}

template <typename T, typename Bits>
void compare(const char* type, const QString& text, char separator, std::optional<T> platform)
{
    const std::optional<T> simple = simpleConvert<T>(text, separator);
    if (platform.has_value() == simple.has_value()
        && (!platform || std::bit_cast<Bits>(*platform) == std::bit_cast<Bits>(*simple)))
        return;
    std::fprintf(stderr,
        "FINDING fuzz_floatconvert: %s mismatch on '%s' with separator '%c': platform %s, simple "
        "%s\n",
        type, qPrintable(text), separator, shown(platform).c_str(), shown(simple).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char separator : { ',', '.' }) {
        compare<double, quint64>("double", text, separator, tryStrToDouble(text, QChar(separator)));
        compare<float, quint32>("float", text, separator, tryStrToFloat(text, QChar(separator)));
    }
    return 0;
}
