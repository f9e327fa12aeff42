#pragma once

#include "desktop/WaitPriority.h"

#include <functional>
#include <memory>
#include <optional>

class Clock;
class KeyTiming;

// How the clock waits for the key of a timed reaction: asleep where the key's moment is noted
// as it arrives whenever its event is handled; else, where keys arrive on a connection of the
// clock's own that wakes the loop, as the mode says; else by handling events again and again.
class KeyWaitStrategy
{
public:
    enum class Mode {
        Spin, // reads the connection again and again
        Block, // sleeps until the connection or Qt has something
        BlockRealtime, // the same at real-time priority where it can be had, else Spin
    };

    void setMode(Mode mode) { m_mode = mode; }
    // The ways the clock picked when it attached to the window: `keys` outlives this object;
    // `connectionWakes`: the connection of the key timing's own wakes the loop;
    // `raisePriority`: empty where the system has no real-time priority for the wait.
    void attach(KeyTiming& keys, bool connectionWakes,
        std::function<std::unique_ptr<WaitPriority>()> raisePriority);

    // One turn of the wait, on `clock` (its processEvents() reads the connection too).
    void awaitKey(Clock& clock);
    void startTimedKeyWait();
    void endTimedKeyWait();

    // Whether a timed key wait of this strategy would be granted real-time priority: asked and
    // given back at once. Nothing where it would not ask for it (another mode, no connection
    // that wakes the loop, no such priority on the system).
    std::optional<bool> tryPriority() const;

private:
    KeyTiming* m_keys = nullptr;
    bool m_connectionWakes = false;
    std::function<std::unique_ptr<WaitPriority>()> m_raisePriority;
    // On a busy processor a spinning thread loses its turn for milliseconds at a time, while one
    // woken at real-time priority runs at once (the timing benchmark's run under load).
    Mode m_mode = Mode::BlockRealtime;
    // Real-time priority for a timed key wait that waits asleep.
    std::unique_ptr<WaitPriority> m_urgent;
};
