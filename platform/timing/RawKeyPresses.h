#pragma once

#include <QtGlobal>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

// Key presses noted by a reader of raw keyboard input as they reach the program, matched to the
// window's key messages handled later (Windows raw input, see RawKeys).
//
// Windows hands each key message over once, in the order of the presses. The reader notes a
// press on a thread of its own and usually before its message is handled, but it can lose that
// race. A message is therefore matched to the earliest press of its key noted since the window's
// event loop last began a pass before the square's drawing, and where none is there yet, it waits
// (for a bounded time) for its own press to be noted. A message is posted before its press is
// noted, so every press noted before that pass had its message handled in it (each handled
// message takes its press); those left are keys whose message went elsewhere (the start
// prompt's key noted after its message was handled, a key a dialog ate), which would time an
// answer from the past. A press noted after that pass is still waiting to be handled, though it
// came before the drawing: its own moment, before the square's onset, tells the trial it was a
// false start; timed when handled, it would pass for an answer. Presses made while another
// window was in front are not noted. Where the press never comes, the message is timed when it
// is handled.
//
// Each press also carries the system's own time of its input (the message time, in whole
// milliseconds of the tick count). The reader's stamp is exact wherever the system hands raw
// input to the reader as it comes, as Windows does; where it hands it over only once the window's
// thread reads its input (Wine, which reads the X server's keys on that thread, and not while the
// thread is inside a present call), the stamp is late, and a press from before the square can
// arrive after its onset. The square's tick count tells those apart: an input time before it is
// a press before the square, however late it arrived. The presentation reads that tick count no
// later than a frame-true onset; where the onset is only estimated from the present call, it
// reads it as the call returns, since the picture went out somewhere within the call and a
// press during it cannot be shown to have come after the square. Where the tick count moves in
// coarse steps (15.6 ms on Windows) the test finds fewer such presses, never a press after its
// tick count: both stamps come from the same counter, the input's no earlier than the press.
//
// Not thread-safe: the reader's note() and the window's take() share one lock, which
// `waitForNote` releases while it waits.
class RawKeyPresses
{
public:
    // A new press of `keycode` reached the program at `moment` (µs), its input stamped
    // `inputTime` by the system (ms of the tick count); `foreground`: the test screen was the
    // foreground window then. A press typed into another window is not noted.
    void note(quint32 keycode, quint64 moment, quint32 inputTime, bool foreground);

    // The window's event loop began a pass at `moment`, handling every key message waiting then.
    void passBegins(quint64 moment);

    // A square's drawing began at `moment`: presses that reached the program before it, and
    // before the event loop's last pass, answer no key message from now on.
    void startTrial(quint64 moment);

    // The square went up at `onset`, and `tick` is its tick count (above). Until the next square,
    // a press whose input time is before `tick` is timed just before the onset: a false start.
    void onsetTick(quint32 tick, quint64 onset);

    // A press taken for a key message: its moment, its input time, and whether that input time
    // placed it before the square's tick count (its moment then is just before the onset: all
    // that is known of it is that it came before the square).
    struct Taken
    {
        quint64 moment;
        quint32 inputTime;
        bool byInputTime = false;
    };

    // How many presses have been noted so far: a waiter sees a new one by a change of it.
    quint64 notedCount() const { return m_noted; }

    // The moment the press of a key message with `keycode`, being handled now, reached the
    // program; nothing where it is to be timed when handled. `repeat`: the message repeats a
    // held key, which has no press of its own. `waitForNote` blocks until another press may
    // have been noted and gives false once the bound of the wait has passed.
    std::optional<Taken> take(
        quint32 keycode, bool repeat, const std::function<bool()>& waitForNote);

private:
    struct Press
    {
        quint32 keycode;
        quint64 moment;
        quint32 inputTime;
    };
    struct OnsetTick
    {
        quint32 tick;
        quint64 onset;
    };

    std::optional<Press> takeNoted(quint32 keycode);
    Taken timed(const Press& press) const;

    std::deque<Press> m_presses;
    quint64 m_since = 0;
    // None known yet: the drawing's start is then the bound.
    quint64 m_passBegan = std::numeric_limits<quint64>::max();
    quint64 m_noted = 0;
    std::optional<OnsetTick> m_onsetTick;
};
