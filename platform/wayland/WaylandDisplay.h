#pragma once

#include <QtGlobal>
#include <ctime>
#include <optional>

class QKeyEvent;
class QWidget;
struct wl_display;
struct wl_event_queue;
struct wl_surface;
struct wp_presentation;
struct wp_presentation_feedback;

// On a Wayland desktop, the compositor's word on the two moments a reaction is timed by.
//
// A square is painted by Qt; the compositor shows the window's new content with the next frame
// of the screen and, where it offers the presentation-time protocol, tells when that frame
// began (the moment the first pixel left for the screen, on the monotonic clock). Its requests
// and answers travel on an event queue of the display connection Qt opened, so that Qt's own
// handling of the connection never sees them.
//
// A key press is timed by the compositor's stamp on it, which Qt passes on in the key event.
//
// Off Wayland, or where the compositor has no presentation-time protocol, nothing is attached.
class WaylandDisplay
{
public:
    WaylandDisplay() = default;
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // Whether the program runs on a Wayland compositor (not through XWayland).
    static bool isWayland();

    // Attaches to `window`, a top-level window that has been shown.
    void attach(QWidget& window);
    bool attached() const { return m_presentation != nullptr; }

    // The window's next content (the next commit of its surface) is to be timed: call before
    // the window paints it.
    void expectFrame();

    // Waits until the compositor has shown the content expected by expectFrame(): the moment
    // (microseconds of the monotonic clock) its frame began; nothing if the compositor dropped
    // it for a later one, does not tell, or does not answer within two seconds.
    std::optional<quint64> frameShown();

    // The moment (microseconds of the monotonic clock) a key press stamped by the compositor
    // `stamp` reached the program, if it is being handled now (see stampMoment in DisplayMoments).
    quint64 keyMoment(quint32 stamp) const;

    // A moment on the compositor's clock as a moment of the monotonic clock; nothing where the
    // compositor's clock cannot be read.
    std::optional<quint64> toMonotonic(quint64 moment) const;

    // What the protocol's answers set; public for the listener callbacks.
    struct Feedback
    {
        bool answered = false;
        std::optional<quint64> shown;
    };
    // The compositor's clock for frame times and key stamps (a POSIX clock id); the monotonic
    // clock until it says otherwise.
    quint32 clockId = CLOCK_MONOTONIC;
    Feedback feedback;

private:
    static std::optional<quint64> microseconds(quint32 clock);
    void dispatchUntilAnswered();

    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    wl_surface* m_surface = nullptr; // a wrapper of the window's surface on m_queue
    wp_presentation* m_presentation = nullptr;
    struct wp_presentation_feedback* m_pending = nullptr;
};
