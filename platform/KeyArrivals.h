#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

class QKeyEvent;
class QWidget;
struct xcb_connection_t;

// Notes when each key press of a window reaches this process, read from an X connection of its
// own. Qt reads window events on a thread of its own and hands them on to the main thread; on
// an idle processor that thread may wake a millisecond or more after the key came in. A loop
// that polls while it times a reaction reads this connection directly, so the moment noted is
// when the server sent the key, give or take one pass of the loop.
//
// Off X11 (or without a display) nothing is watched and take() finds nothing.
class KeyArrivals
{
public:
    KeyArrivals() = default;
    ~KeyArrivals();
    KeyArrivals(const KeyArrivals&) = delete;
    KeyArrivals& operator=(const KeyArrivals&) = delete;

    // Starts watching the key presses of `window`, a top-level window.
    void watch(QWidget& window);

    // Reads every key press that has arrived, noting `now` as the moment of each.
    void poll(quint64 now);

    // The moment noted for the key press `event` (matched by key code and server time), if it
    // was seen; it and every earlier one are then forgotten.
    std::optional<quint64> take(const QKeyEvent& event);

private:
    struct Arrival
    {
        quint32 keycode;
        quint32 serverTime;
        quint64 moment;
    };

    xcb_connection_t* m_connection = nullptr;
    std::deque<Arrival> m_arrivals;
};
