/*
 * Learns from a Wayland compositor when a frame reached the screen, and converts its times to the
 * monotonic clock. attach() binds the presentation protocol on an event queue of its own over Qt's
 * connection; after that, expectFrame() goes before a frame's commit and frameShown() waits for
 * the answer. The listeners write into the object's clockId and feedback while that queue is
 * dispatched, which happens in attach()'s roundtrips and in dispatchUntilAnswered(). Without the
 * protocol, expectFrame() requests nothing.
 */
#include "wayland/WaylandDisplay.h"

#include "presentation-time-client-protocol.h"
#include "timing/AnswerDeadline.h"
#include "timing/DisplayMoments.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

void clockId(void* data, wp_presentation*, uint32_t id)
{
    static_cast<WaylandDisplay*>(data)->clockId = id;
}

const wp_presentation_listener presentationListener { clockId };

// Where the registry's answer goes.
struct Binding
{
    WaylandDisplay* display;
    wp_presentation** presentation;
};

// The compositor tells its clock as soon as the protocol is bound, and the answer may be read
// and handled in the same pass as the registry's end: the listener is set at once, or that one
// telling would be lost and frame times taken on the wrong clock.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wp_presentation_interface.name) != 0)
        return;
    const auto* binding = static_cast<Binding*>(data);
    auto* presentation = static_cast<wp_presentation*>(
        wl_registry_bind(registry, name, &wp_presentation_interface, 1));
    wp_presentation_add_listener(presentation, &presentationListener, binding->display);
    *binding->presentation = presentation;
}

// libwayland aborts the program when an event meets a null listener entry, so events of no
// interest still need a function.
void globalRemoved(void*, wl_registry*, uint32_t) { }

const wl_registry_listener registryListener { global, globalRemoved };

void syncOutput(void*, struct wp_presentation_feedback*, wl_output*) { }

void presented(void* data, struct wp_presentation_feedback* feedback, uint32_t secondsHigh,
    uint32_t secondsLow, uint32_t nanoseconds, uint32_t, uint32_t, uint32_t, uint32_t)
{
    auto* display = static_cast<WaylandDisplay*>(data);
    display->feedback.answered = true;
    // The protocol splits the seconds into two 32-bit halves. With a high half of 0, 12 s and
    // 345678900 ns become 12345678 µs.
    const quint64 seconds = (quint64(secondsHigh) << 32) | secondsLow;
    display->feedback.shown = display->toMonotonic(seconds * 1'000'000 + nanoseconds / 1000);
    wp_presentation_feedback_destroy(feedback);
}

void discarded(void* data, struct wp_presentation_feedback* feedback)
{
    static_cast<WaylandDisplay*>(data)->feedback.answered = true;
    // The answer is the object's last event, so the listener frees it; `answered` tells the other
    // methods not to destroy it a second time.
    wp_presentation_feedback_destroy(feedback);
}

const wp_presentation_feedback_listener feedbackListener { syncOutput, presented, discarded };

template <typename T> T* onQueue(T* proxy, wl_event_queue* queue)
{
    // Objects created through the wrapper start out on `queue`, while the proxy Qt uses keeps its
    // own. Moving an object after its creation would leave a gap in which Qt's thread could
    // dispatch its first event. The caller destroys the wrapper.
    auto* wrapper = static_cast<T*>(wl_proxy_create_wrapper(proxy));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    return wrapper;
}

} // namespace

WaylandDisplay::~WaylandDisplay()
{
    if (!m_queue)
        return;
    if (m_pending && !feedback.answered)
        wp_presentation_feedback_destroy(m_pending);
    if (m_surface)
        wl_proxy_wrapper_destroy(m_surface);
    if (m_presentation)
        wp_presentation_destroy(m_presentation);
    wl_display_flush(m_display);
    // The queue goes last, after the objects assigned to it.
    wl_event_queue_destroy(m_queue);
}

bool WaylandDisplay::isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WaylandDisplay::attach(QWidget& window)
{
    if (m_queue || !isWayland())
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QWindow* handle = window.windowHandle();
    auto* display = native && handle
        ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
        : nullptr;
    auto* surface = display
        ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle))
        : nullptr;
    // Returning before m_queue is set lets a later call try again, for instance once the window
    // has its native handle. Once the queue exists, further calls do nothing, even if the protocol
    // was not found.
    if (!surface)
        return;
    m_display = display;
    m_queue = wl_display_create_queue(display);
    wl_display* wrapped = onQueue(display, m_queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    // The listener keeps a pointer to this local, so the registry must be destroyed before the
    // function returns, on the early return too.
    Binding binding { this, &m_presentation };
    wl_registry_add_listener(registry, &registryListener, &binding);
    wl_display_roundtrip_queue(display, m_queue);
    wl_registry_destroy(registry);
    if (!m_presentation)
        return;
    wl_display_roundtrip_queue(display, m_queue); // the clock's id, if not yet in
    m_surface = onQueue(surface, m_queue);
}

void WaylandDisplay::expectFrame()
{
    if (!m_presentation)
        return;
    // An unanswered request is dropped first, or its late answer would be written into the new
    // frame's feedback.
    if (m_pending && !feedback.answered)
        wp_presentation_feedback_destroy(m_pending);
    feedback = {};
    // Sent ahead of Qt's commit on the same connection: the compositor takes it for that one.
    m_pending = wp_presentation_feedback(m_presentation, m_surface);
    // The feedback inherits the private queue from m_presentation. Even if Qt's thread reads the
    // answer off the socket first, it waits there until this class dispatches it, with the
    // listener in place.
    wp_presentation_feedback_add_listener(m_pending, &feedbackListener, this);
}

std::optional<quint64> WaylandDisplay::frameShown()
{
    if (!m_pending)
        return std::nullopt;
    dispatchUntilAnswered();
    if (!feedback.answered)
        return std::nullopt;
    // The listener has already destroyed the object, so only the pointer is cleared. After a
    // timeout it is kept, for expectFrame() or the destructor to free.
    m_pending = nullptr;
    return feedback.shown;
}

// Qt's thread reads the same connection: both take part in libwayland's read protocol, and the
// answers for this queue are handled here alone.
void WaylandDisplay::dispatchUntilAnswered()
{
    const AnswerDeadline deadline;
    while (!feedback.answered && !deadline.passed()) {
        // Non-zero means events already wait on this queue: they have to be dispatched before a
        // read can be announced.
        if (wl_display_prepare_read_queue(m_display, m_queue) != 0) {
            if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
                return;
            continue;
        }
        wl_display_flush(m_display);
        pollfd socket { wl_display_get_fd(m_display), POLLIN, 0 };
        // Every successful prepare must end in a read or a cancel, or another thread reading the
        // connection would block. The wait is short because Qt's thread may take our answer off
        // the socket, which this poll would not notice; the dispatch below then finds it.
        if (poll(&socket, 1, 5) > 0)
            wl_display_read_events(m_display);
        else
            wl_display_cancel_read(m_display);
        if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
            return;
    }
}

std::optional<quint64> WaylandDisplay::microseconds(quint32 clock)
{
    timespec ts {};
    if (clock_gettime(clockid_t(clock), &ts) != 0)
        return std::nullopt;
    return quint64(ts.tv_sec) * 1'000'000 + quint64(ts.tv_nsec) / 1000;
}

std::optional<quint64> WaylandDisplay::toMonotonic(quint64 moment) const
{
    if (clockId == CLOCK_MONOTONIC)
        return moment;
    const std::optional<quint64> compositorNow = microseconds(clockId);
    const std::optional<quint64> now = microseconds(CLOCK_MONOTONIC);
    if (!compositorNow || !now)
        return std::nullopt;
    // Shifts the moment by the difference of the two clocks: 700 with the compositor's clock at
    // 1000 and the monotonic one at 5000 gives 4700. The clocks are read one after the other, so
    // the time between the reads goes into the result.
    return moment + *now - *compositorNow;
}

quint64 WaylandDisplay::keyMoment(quint32 stamp) const
{
    const std::optional<quint64> now = microseconds(CLOCK_MONOTONIC);
    const std::optional<quint64> compositorNow = microseconds(clockId);
    if (!now || !compositorNow)
        return now.value_or(0);
    // The key's age is measured on the compositor's clock and taken off the monotonic one. Stamp
    // 8001 at 8004200 µs stands for 8001500, an age of 2700 µs. A stamp of 0 or of another clock
    // gives age 0, hence the present moment.
    return *now - (*compositorNow - stampMoment(stamp, *compositorNow));
}
