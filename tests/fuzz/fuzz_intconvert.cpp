// Differential fuzz target of the integer conversion: the platform's tryStrToInt and strToInt
// against a plain restatement of the rules, written for clarity rather than speed. Both must
// refuse the same texts and give the same value for the rest; strToInt must raise exactly the
// conversion error for a refused text.
//
// The rules: blanks (spaces only) may lead; then either an optional sign and decimal digits in
// the signed 32-bit range, or a "$", "x" or "0x" prefix (any case) and hexadecimal digits that
// fit 32 bits (taken as two's complement); nothing may follow the digits.
#include "core/Error.h"
#include "core/IntConvert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::optional<qint32> simpleStrToInt(const QString& text)
{
    // Every character the rules know is ASCII; anything else refuses the text.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; }))
        return std::nullopt;
    std::string s = text.toStdString();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);

    int base = 10;
    bool negative = false;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.erase(0, 2);
    } else if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        base = 16;
        s.erase(0, 1);
    } else if (s.starts_with('+') || s.starts_with('-')) {
        negative = s.front() == '-';
        s.erase(0, 1);
    }
    const char* allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (s.empty() || s.find_first_not_of(allowed) != std::string::npos)
        return std::nullopt;
    while (s.size() > 1 && s.front() == '0')
        s.erase(0, 1);
    // Eleven significant digits are beyond 32 bits in either base; ten fit a long long.
    if (s.size() > 10)
        return std::nullopt;
    const long long magnitude = std::stoll(s, nullptr, base);
    if (base == 16)
        return magnitude <= 0xFFFFFFFFll ? std::optional(qint32(quint32(magnitude))) : std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648ll || value > 2147483647ll)
        return std::nullopt;
    return qint32(value);
}

std::string shown(std::optional<qint32> value)
{
    return value ? std::to_string(*value) : std::string("refused");
}

[[noreturn]] void mismatch(
    const QString& text, const std::string& platform, const std::string& simple)
{
    std::fprintf(stderr, "FINDING fuzz_intconvert: mismatch on '%s': platform %s, simple %s\n",
        qPrintable(text), platform.c_str(), simple.c_str());
    std::abort();
}

void compare(const QString& text)
{
    const std::optional<qint32> platform = tryStrToInt(text);
    const std::optional<qint32> simple = simpleStrToInt(text);
    if (platform != simple)
        mismatch(text, shown(platform), shown(simple));

    try {
        const qint32 value = strToInt(text);
        if (!simple || value != *simple)
            mismatch(text, "strToInt " + std::to_string(value), shown(simple));
    } catch (const Error& e) {
        if (simple || e.message() != QStringLiteral("'%1' is not a valid integer value").arg(text))
            mismatch(text, "strToInt raised " + e.message().toStdString(), shown(simple));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    compare(QString::fromUtf8(bytes));
    compare(QString::fromLatin1(bytes));
    return 0;
}
