#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

// The key presses noted as they arrived on the program's own X connection, waiting to be matched
// to the key events Qt hands over later. (Windows raw input has a matching of its own:
// RawKeyPresses.)
//
// A key event that carries the X server's time is matched by key code and that time. Some
// routes drop the time on the way: with the desktop's accessibility bridge on, Qt first offers
// every key to the accessibility registry and hands the window a copy, with time 0, when the
// registry answers. Such a copy is matched to the earliest arrival of the same key noted since
// the last startTrial(), so that a key pressed before the square never times an answer to it;
// failing that, to the earliest one before (a press that was still on its way through the
// registry when the square went up: it is timed, as a stamped one is, from before the square).
// A match forgets that arrival and every one before it: each arrival times at most one key.
//
// An event whose press has already been taken by an earlier event (a second copy of it, handed
// over twice) is no new key press: take() says so, so that it answers nothing.
class KeyArrivals
{
public:
    struct Arrival
    {
        quint32 keycode;
        quint32 serverTime; // ms, the server's stamp
        quint64 moment; // µs, when it was noted
    };

    // What a key event was found to be.
    struct Match
    {
        enum Kind {
            Arrived, // the press noted in `arrival`
            Unseen, // a press never noted here (a repeat of a held key, or one sent by a
                    // client straight to the window): only the moment it is handled is known
            Taken, // a copy of a press an earlier key event was matched to: no new press
        } kind;
        Arrival arrival {};
    };

    void note(const Arrival& arrival);

    // Arrivals noted before this are no longer matched first to a key event without the
    // server's time.
    void startTrial() { ++m_trial; }

    // The key press with `keycode`, stamped `serverTime` by the server (0: no stamp came with
    // it); `repeat`: the event says it repeats a held key.
    Match take(quint32 keycode, quint32 serverTime, bool repeat = false);

private:
    struct Entry
    {
        Arrival arrival;
        quint64 trial;
    };

    std::deque<Entry> m_entries;
    // The arrivals already matched to a key event, the most recent last.
    std::deque<Arrival> m_taken;
    quint64 m_trial = 0;
};
