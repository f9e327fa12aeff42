#pragma once

#include "KeyArrivals.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QKeyEvent;

// Key presses noted the moment they reach the program, before the window's own key message is
// even queued for it: raw keyboard input (WM_INPUT) read by a thread of its own, at
// time-critical priority, on a message-only window registered to receive it whatever window has
// the focus. Each press is stamped with the performance counter as the first thing on arrival;
// the key events Qt hands the test screen later are matched to them (see KeyArrivals).
class RawKeyboard
{
public:
    // The reader, running; nothing where the system offers no raw input.
    static std::shared_ptr<RawKeyboard> start();

    RawKeyboard();
    ~RawKeyboard();
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    // Presses noted before this are not matched first to a key event (a square has gone up).
    void startTrial();

    // The noted press of the key event `event`. An arrival the reader has not noted yet (its
    // thread lost the race to the window's message) is waited for, briefly, where the reader has
    // noted presses before.
    KeyArrivals::Match take(const QKeyEvent& event);

private:
    bool begin();
    void read();
    void note(quint32 keycode, quint64 moment);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    KeyArrivals m_arrivals; // under m_mutex
    bool m_started = false; // under m_mutex, with m_ready
    bool m_ready = false;
    bool m_seenAny = false; // under m_mutex
    void* m_window = nullptr; // the message-only window, the reader thread's own
};
