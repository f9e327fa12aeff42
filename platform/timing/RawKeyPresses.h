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
// Not thread-safe: the reader's note() and the window's take() share one lock, which
// `waitForNote` releases while it waits.
class RawKeyPresses
{
public:
    // A new press of `keycode` reached the program at `moment` (µs); `foreground`: the test
    // screen was the foreground window then. A press typed into another window is not noted.
    void note(quint32 keycode, quint64 moment, bool foreground);

    // The window's event loop began a pass at `moment`, handling every key message waiting then.
    void passBegins(quint64 moment);

    // A square's drawing began at `moment`: presses that reached the program before it, and
    // before the event loop's last pass, answer no key message from now on.
    void startTrial(quint64 moment);

    // How many presses have been noted so far: a waiter sees a new one by a change of it.
    quint64 notedCount() const { return m_noted; }

    // The moment the press of a key message with `keycode`, being handled now, reached the
    // program; nothing where it is to be timed when handled. `repeat`: the message repeats a
    // held key, which has no press of its own. `waitForNote` blocks until another press may
    // have been noted and gives false once the bound of the wait has passed.
    std::optional<quint64> take(
        quint32 keycode, bool repeat, const std::function<bool()>& waitForNote);

private:
    struct Press
    {
        quint32 keycode;
        quint64 moment;
    };

    std::optional<quint64> takeNoted(quint32 keycode);

    std::deque<Press> m_presses;
    quint64 m_since = 0;
    // None known yet: the drawing's start is then the bound.
    quint64 m_passBegan = std::numeric_limits<quint64>::max();
    quint64 m_noted = 0;
};
