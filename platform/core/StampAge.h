#pragma once

#include <QtGlobal>
#include <optional>

// How many whole milliseconds ago a display server's stamp was taken, `now` being a moment of the
// stamp's clock in microseconds. Stamps are that clock's millisecond cut to 32 bits, so the
// difference is taken modulo 2^32. A stamp later than `now` or more than a second old is of
// another clock (or none): nothing.
inline std::optional<quint32> stampAge(quint32 stamp, quint64 now)
{
    const quint32 age = quint32(now / 1000) - stamp;
    if (age > 1000)
        return std::nullopt;
    return age;
}
