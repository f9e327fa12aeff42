#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

// The key presses noted as they arrived on the program's own X connection, waiting to be matched
// to the key events Qt hands over later.
//
// A key event that carries the X server's time is matched by key code and that time. Some
// routes drop the time on the way: with the desktop's accessibility bridge on, Qt first offers
// every key to the accessibility registry and hands the window a copy, with time 0, when the
// registry answers. Such a copy is matched to the earliest arrival of the same key noted since
// the last startTrial(), so that a key pressed before the square never times an answer to it.
// A match forgets that arrival and every one before it: each arrival times at most one key.
class KeyArrivals
{
public:
    struct Arrival
    {
        quint32 keycode;
        quint32 serverTime; // ms, the server's stamp
        quint64 moment; // µs, when it was noted
    };

    void note(const Arrival& arrival);

    // Arrivals noted before this are no longer matched to a key event without the server's time.
    void startTrial() { ++m_trial; }

    // The arrival of the key press with `keycode`, stamped `serverTime` by the server (0: no
    // stamp came with it), if one was noted.
    std::optional<Arrival> take(quint32 keycode, quint32 serverTime);

private:
    struct Entry
    {
        Arrival arrival;
        quint64 trial;
    };

    std::deque<Entry> m_entries;
    quint64 m_trial = 0;
};
