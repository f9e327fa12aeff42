#pragma once

#include "desktop/TimingWays.h"

#include <QString>
#include <optional>

class QKeyEvent;

// One way of learning when a key press reached the program, finer than the moment its key event
// is handled. The clock picks one when it attaches to the window and keeps it.
class KeyTiming
{
public:
    virtual ~KeyTiming() = default;

    // What was found for a key event: its moment (microseconds of the monotonic clock), nothing
    // for a second copy of a press already timed; and how it was found, for the timing trace.
    struct Moment
    {
        std::optional<quint64> moment;
        QString how;
    };

    // The moment the key press `event`, handled at `now`, reached the program.
    virtual Moment keyMoment(const QKeyEvent& event, quint64 now) = 0;

    // The way, for the timing check's report: exact where a press is timed by its arrival.
    virtual TimingWay way() const = 0;

    // Whether a press's moment is noted by a reader of the way's own as it arrives, whenever its
    // event is handled: the wait for a key may then sleep until the event comes.
    virtual bool notedOnArrival() const { return false; }

    // Where presses are read from a connection of the way's own: that connection's socket,
    // readable when poll() has something to read; else -1.
    virtual int socket() const { return -1; }

    // Reads every press that has come in on the way's own connection, noting `now` as the
    // moment of each.
    virtual void poll(quint64 now) { Q_UNUSED(now); }

    // The window's event loop begins a pass at `now`: it handles every key event waiting then.
    virtual void passBegins(quint64 now) { Q_UNUSED(now); }
};
