#pragma once

#include "timing/KeyArrivals.h"

#include <QtGlobal>
#include <optional>
#include <xcb/xcb.h>

class QKeyEvent;
class QWidget;

// A connection of the program's own to the X server, beside Qt's, for the two moments a
// reaction is timed by: when a square is on the screen (see X11Presentation) and when a key
// press arrives.
//
// Qt reads the server's replies and events on a thread of its own and hands them on to the
// main thread; on an idle processor that thread may wake a millisecond or more after the data
// came in. On this connection nothing else reads, so a loop polling it sees a key press when the
// server sent it, and a square drawn through it is known to be on the screen the moment the
// server answers the request that follows it. Key presses are read as the input extension's raw
// events, which the server sends before the key event of the focused window: that one goes to
// Qt first, and a second receiver would get it only after Qt's reader thread has run.
//
// Off X11, without a display or on a server without XInput 2 nothing is attached.
class DirectDisplay
{
public:
    DirectDisplay() = default;
    ~DirectDisplay();
    DirectDisplay(const DirectDisplay&) = delete;
    DirectDisplay& operator=(const DirectDisplay&) = delete;

    // Attaches to `window`, a top-level window: key presses are watched from now on (every one
    // the server takes in; take() tells which went to the window). False where nothing could be.
    bool attach(QWidget& window);

    xcb_connection_t* connection() const { return m_connection; }
    quint32 window() const { return m_window; }
    // The window's visual, for drawing on it.
    quint32 visual() const { return m_visual; }

    // Whether a compositing window manager runs on the window's screen: it shows the window's
    // content with a frame of its own, which may come a frame after the server's.
    bool compositorRunning() const;

    // The connection's socket, readable when something came in that poll() would read; -1 when
    // nothing is attached.
    int socket() const;

    // Reads every key press that has arrived, noting `now` as the moment of each.
    void poll(quint64 now);

    // The next event that has come in that is no key press (free() it), or nullptr. The key
    // presses read on the way are noted with `now` as their moment, or without it with the
    // moment each was read.
    xcb_generic_event_t* nextEvent(std::optional<quint64> now = std::nullopt);

    // Waits for the server to carry out every request sent so far: false if it did not answer.
    bool roundTrip();

    // Keys that arrived before this are not taken for a key event without the server's time
    // (see KeyArrivals): called when a square has been put on the screen.
    void startTrial() { m_arrivals.startTrial(); }

    // The key press `event` matched to its arrival (see KeyArrivals), the moment noted for it
    // held to the server's stamp (see stampBound in DisplayMoments); it and every earlier one are
    // then forgotten.
    KeyArrivals::Match take(const QKeyEvent& event);

private:
    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
    quint32 m_window = 0;
    quint32 m_visual = 0;
    quint8 m_xinput = 0; // the input extension's major opcode
    quint64 m_stampLag = 0; // microseconds
    KeyArrivals m_arrivals;
};
