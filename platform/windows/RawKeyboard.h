#pragma once

#include "timing/RawKeyPresses.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QKeyEvent;

// Key presses noted the moment they reach the program, before the window's own key message is
// even queued for it: raw keyboard input (WM_INPUT) read by a thread of its own, at
// time-critical priority, on a message-only window (which is never the foreground window, so it
// is registered to receive input whichever window has the focus). Each press is stamped with the
// performance counter as the first thing on arrival and noted only if the test screen is the
// foreground window then; the key events Qt hands the test screen later are matched to them (see
// RawKeyPresses).
class RawKeyboard
{
public:
    // The reader for the test screen `screen` (its HWND), running; nothing where the system
    // offers no raw input. Without a screen, presses are noted whichever window is in front.
    static std::shared_ptr<RawKeyboard> start(void* screen);

    ~RawKeyboard();
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    // A square's drawing began at `moment`: presses that reached the program before it time no
    // key event from now on.
    void startTrial(quint64 moment);
    // The window's event loop begins a pass (see RawKeyPresses).
    void passBegins(quint64 moment);
    // The square went up at `onset`, `tick` its tick count (see RawKeyPresses).
    void onsetTick(quint32 tick, quint64 onset);

    // The moment the press of the key event `event` reached the program; nothing where it is to
    // be timed when handled. A press the reader has not noted yet (its thread lost the race to
    // the window's message) is waited for, briefly, where the reader has noted presses before.
    std::optional<RawKeyPresses::Taken> take(const QKeyEvent& event);

private:
    explicit RawKeyboard(void* screen);
    bool begin();
    void read();
    void note(quint32 keycode, quint64 moment, quint32 inputTime, bool foreground);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    RawKeyPresses m_presses; // under m_mutex
    bool m_started = false; // under m_mutex, with m_ready
    bool m_ready = false;
    void* const m_screen;
    void* m_window = nullptr; // the message-only window, the reader thread's own
};
