#pragma once

#include <QtGlobal>
#include <optional>

// The time arithmetic of one trial, from two microTicks() readings: the onset (the moment the
// square was on the screen) and the moment a key reached the program. Whole milliseconds are
// counted modulo 2^32, as the tick counter they share wraps every 49.7 days; a clock that counts
// in whole ticks wraps its microseconds with it, so the two readings are compared modulo that
// span, read as a signed difference.
//
// A key whose moment lies before the onset, by however little, was pressed before the examinee
// could see the square: it answers nothing and has no reaction time.

// Microseconds from `from` to `to`, negative where `to` is the earlier.
qint64 microsecondsBetween(quint64 from, quint64 to);

// Whether a key at `key` came before the square of `onset` was on the screen.
bool isFalseStart(quint64 onset, quint64 key);

// The reaction time from `onset` to a key at `key` in whole milliseconds, rounded to the
// nearest: rounding the difference, not the two readings, keeps the error within half a
// millisecond. Nothing for a false start.
std::optional<quint32> reactionMilliseconds(quint64 onset, quint64 key);
