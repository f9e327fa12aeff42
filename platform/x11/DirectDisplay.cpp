#include "x11/DirectDisplay.h"

#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"
#include "timing/AnswerDeadline.h"
#include "timing/DisplayMoments.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

namespace {

// Asks for every raw key press (XInput 2) on `connection`; the extension's major opcode, or
// nothing where the server cannot.
std::optional<quint8> watchRawKeys(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return std::nullopt;
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 0), nullptr);
    const bool xi2 = version && version->major_version >= 2;
    free(version);
    if (!xi2)
        return std::nullopt;
    struct
    {
        xcb_input_event_mask_t head;
        quint32 bits;
    } mask { { XCB_INPUT_DEVICE_ALL_MASTER, 1 }, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head));
    const bool refused = error != nullptr;
    free(error);
    if (refused)
        return std::nullopt;
    return extension->major_opcode;
}

// How far behind the monotonic clock the X server's stamps may be read: the server takes the
// coarse variant of the clock where that one is at most a millisecond coarse.
quint64 serverStampLag()
{
    timespec resolution {};
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) != 0 || resolution.tv_sec != 0
        || resolution.tv_nsec > 1'000'000)
        return 0;
    return quint64(resolution.tv_nsec) / 1000;
}

} // namespace

DirectDisplay::~DirectDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool DirectDisplay::attach(QWidget& window)
{
    if (m_connection)
        return true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // The same server Qt talks to: Qt takes it from $DISPLAY as well.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::optional<quint8> xinput = watchRawKeys(connection);
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes = xinput
        ? xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id), &error)
        : nullptr;
    if (error || !attributes) {
        free(error);
        free(attributes);
        xcb_disconnect(connection);
        return false;
    }
    m_xinput = *xinput;
    m_stampLag = serverStampLag();
    m_connection = connection;
    m_screen = screen;
    m_window = id;
    m_visual = attributes->visual;
    free(attributes);
    return true;
}

// A compositing manager owns the screen's _NET_WM_CM_Sn selection while it runs.
bool DirectDisplay::compositorRunning() const
{
    if (!m_connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(m_connection,
        xcb_intern_atom(m_connection, 1, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    return owned;
}

int DirectDisplay::socket() const
{
    return m_connection ? xcb_get_file_descriptor(m_connection) : -1;
}

// The server carries out a client's requests in order: once the answer to this one is in, the
// drawing sent before it is done. The answer is polled for, not waited for, so that no sleeping
// thread has to be woken for it.
bool DirectDisplay::roundTrip()
{
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(m_connection);
    xcb_flush(m_connection);
    const AnswerDeadline deadline;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    while (!xcb_poll_for_reply(m_connection, cookie.sequence, &reply, &error)) {
        if (xcb_connection_has_error(m_connection) || deadline.passed())
            return false;
    }
    const bool answered = reply != nullptr;
    free(reply);
    free(error);
    return answered;
}

void DirectDisplay::poll(quint64 now)
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t* event = nextEvent(now))
        free(event);
}

xcb_generic_event_t* DirectDisplay::nextEvent(std::optional<quint64> now)
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const quint64 read = now ? *now : monotonicMicros();
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if ((generic->response_type & 0x7f) != XCB_GE_GENERIC || generic->extension != m_xinput
            || generic->event_type != XCB_INPUT_RAW_KEY_PRESS)
            return event;
        const auto* press = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
        m_arrivals.note({ press->detail, press->time, read });
        qCDebug(lcTiming).noquote() << "arrival key" << press->detail << "server" << press->time
                                    << "noted" << traceMs(read);
        free(event);
    }
    return nullptr;
}

KeyArrivals::Match DirectDisplay::take(const QKeyEvent& event)
{
    KeyArrivals::Match found
        = m_arrivals.take(event.nativeScanCode(), quint32(event.timestamp()), event.isAutoRepeat());
    if (found.kind == KeyArrivals::Match::Arrived)
        found.arrival.moment
            = stampBound(found.arrival.moment, found.arrival.serverTime, m_stampLag);
    return found;
}
