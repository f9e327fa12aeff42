#pragma once

#include "KeyArrivals.h"

#include <QtGlobal>
#include <optional>

class QColor;
class QKeyEvent;
class QRect;
class QWidget;
struct xcb_connection_t;

// A connection of the program's own to the X server, beside Qt's, for the two moments a
// reaction is timed by: when a square is on the screen and when a key press arrives.
//
// Qt reads the server's replies and events on a thread of its own and hands them on to the
// main thread; on an idle processor that thread may wake a millisecond or more after the data
// came in. On this connection nothing else reads, so a loop polling it sees a key press when the
// server sent it, and a square drawn through it is known to be on the screen the moment the
// server answers the request that follows it. Key presses are read as the input extension's raw
// events, which the server sends before the key event of the focused window: that one goes to
// Qt first, and a second receiver would get it only after Qt's reader thread has run.
//
// Where the server offers the Present extension, an area is put on the screen as a pixmap
// presented into the window: the server copies it at the start of the next display frame and
// says when that frame began (its `ust`, in microseconds of the monotonic clock). That moment,
// not the server's answer, is when the area is on the screen: a monitor shows what the server
// has drawn only from the frame after. Without Present the area is drawn at once and timed by
// the server's answer.
//
// Off X11, without a display or on a server without XInput 2 nothing is attached: fill() draws
// nothing and take() finds nothing.
class DirectDisplay
{
public:
    DirectDisplay() = default;
    ~DirectDisplay();
    DirectDisplay(const DirectDisplay&) = delete;
    DirectDisplay& operator=(const DirectDisplay&) = delete;

    // How fill() puts an area on the screen.
    enum class Onset {
        Frame, // presented for the next display frame where the server can, else Drawn
        Drawn, // drawn at once
    };

    // Attaches to `window`, a top-level window: key presses are watched from now on (every one
    // the server takes in; take() tells which went to the window) and fill() draws on it.
    void attach(QWidget& window, Onset onset = Onset::Frame);

    // The connection's socket, readable when something came in that poll() would read; -1 when
    // nothing is attached.
    int socket() const;

    // Whether fill() presents areas for a display frame.
    bool presents() const { return m_present != 0; }

    // Fills `area` (window coordinates in the screen's pixels, as the X server has them) with
    // `colour` and returns the moment (microseconds of the monotonic clock) it was on the
    // screen; nothing if nothing was drawn. Key presses that come in meanwhile are noted as by
    // poll(). Drawing Qt has not yet sent or the server has not yet carried out may still land
    // on the area after.
    std::optional<quint64> fill(const QRect& area, const QColor& colour);

    // The monotonic clock in microseconds: the clock of the server's key stamps and frame times.
    static quint64 now();

    // Reads every key press that has arrived, noting `now` as the moment of each.
    void poll(quint64 now);

    // Keys that arrived before this are not taken for a key event without the server's time
    // (see KeyArrivals): called when a square has been put on the screen.
    void startTrial() { m_arrivals.startTrial(); }

    // The key press `event` matched to its arrival (see KeyArrivals), the moment noted for it
    // held to the server's stamp (see stampBound); it and every earlier one are then forgotten.
    KeyArrivals::Match take(const QKeyEvent& event);

    // The server stamps a key with the monotonic clock's millisecond cut to 32 bits, read
    // `stampLag` microseconds behind the clock where it reads a coarse one. So the key came in
    // before that millisecond was over, and an arrival noted after that was held up on its way
    // to this connection: the end of the stamp's millisecond is then the truer moment of the key.
    // A stamp later than the arrival or a second before it is of another clock: not used.
    static quint64 stampBound(quint64 arrival, quint32 serverTime, quint64 stampLag);

    // The moment a present's frame began, from its completion (arrived at `now`): the server's
    // `ust` (microseconds of the monotonic clock); 0 for a present the server skipped. A frame
    // time after the arrival or a second before it is of another clock, or none (0): the
    // arrival is then the nearest moment known.
    static quint64 frameMoment(quint8 mode, quint64 ust, quint64 now);

private:
    bool roundTrip();
    std::optional<quint64> presentArea(const QRect& area);
    std::optional<quint64> completion(quint32 serial);
    // Handles one event read from the connection (an xcb_generic_event_t, which has no name to
    // declare ahead) that came in at `now`; true if it was the completion of the present
    // numbered `serial`, whose frame time is then in `frameTime`.
    bool handle(const void* event, quint64 now, quint32 serial, quint64& frameTime);
    std::optional<quint32> pixelOf(const QColor& colour) const;

    xcb_connection_t* m_connection = nullptr;
    quint32 m_window = 0;
    quint32 m_gc = 0;
    // The channel masks of the window's true-colour visual and its depth (0: another kind).
    quint32 m_redMask = 0, m_greenMask = 0, m_blueMask = 0;
    quint8 m_depth = 0;
    quint8 m_xinput = 0; // the input extension's major opcode
    quint8 m_present = 0; // the Present extension's major opcode, 0: areas are drawn at once
    quint32 m_presentSerial = 0;
    quint64 m_stampLag = 0; // microseconds
    KeyArrivals m_arrivals;
};
