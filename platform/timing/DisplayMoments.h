#pragma once

#include <QtGlobal>
#include <optional>

// The arithmetic of the moments display servers report, apart from any server. Every moment is
// in microseconds of the clock the server stamps with; stamps are that clock's millisecond cut
// to 32 bits.

// How many whole milliseconds before `now` the stamp `stamp` was taken (modulo 2^32). A stamp
// later than `now` or more than a second before it is of another clock: nothing.
std::optional<quint32> stampAge(quint32 stamp, quint64 now);

// An X server stamps a key with the monotonic clock's millisecond, read `stampLag` microseconds
// behind the clock where it reads a coarse one. So the key came in before that millisecond was
// over, and an arrival noted after that was held up on its way to the program: the end of the
// stamp's millisecond is then the truer moment of the key. A stamp of another clock: the arrival.
quint64 stampBound(quint64 arrival, quint32 serverTime, quint64 stampLag);

// A Wayland compositor's stamp `stamp` (0: none) on a key press handled at `now`: the middle of
// the stamp's millisecond, never after `now`; `now` without a usable stamp.
quint64 stampMoment(quint32 stamp, quint64 now);

// The moment a presented frame began, from the server's word on it (arrived at `now`): its
// frame time `ust`; 0 for a present the server skipped. A frame time after the arrival or a
// second before it is of another clock, or none (0): the arrival is then the nearest moment
// known.
quint64 frameMoment(bool skipped, quint64 ust, quint64 now);
