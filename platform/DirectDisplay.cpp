#include "DirectDisplay.h"

#include "TimingTrace.h"

#include <QColor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <xcb/present.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

namespace {

// A server that has not answered by then is taken to be gone.
constexpr auto RoundTripLimit = std::chrono::seconds(2);

// An 8-bit colour channel spread over the bits of `mask`.
quint32 channel(int value, quint32 mask)
{
    if (mask == 0)
        return 0;
    const int bits = std::popcount(mask);
    const quint32 top = (1u << bits) - 1;
    return ((quint32(value) * top + 127) / 255) << std::countr_zero(mask);
}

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

// Asks for the completion of every present into `window`; the Present extension's major opcode,
// or nothing where the server has no Present.
std::optional<quint8> watchPresents(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(connection, &xcb_present_id);
    if (!extension || !extension->present)
        return std::nullopt;
    xcb_present_query_version_reply_t* version = xcb_present_query_version_reply(
        connection, xcb_present_query_version(connection, 1, 0), nullptr);
    const bool known = version != nullptr;
    free(version);
    if (!known)
        return std::nullopt;
    const xcb_present_event_t id = xcb_generate_id(connection);
    xcb_generic_error_t* error = xcb_request_check(connection,
        xcb_present_select_input_checked(
            connection, id, window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY));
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

quint64 DirectDisplay::now()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1'000'000 + quint64(ts.tv_nsec) / 1000;
}

void DirectDisplay::attach(QWidget& window, Onset onset)
{
    if (m_connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The same server Qt talks to: Qt takes it from $DISPLAY as well.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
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
        return;
    }
    m_xinput = *xinput;
    m_stampLag = serverStampLag();
    m_connection = connection;
    m_window = id;

    // The pixel layout of the window's visual, for fill().
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id != attributes->visual
                    || visual.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
                    continue;
                m_redMask = visual.data->red_mask;
                m_greenMask = visual.data->green_mask;
                m_blueMask = visual.data->blue_mask;
                m_depth = depth.data->depth;
            }
        }
    }
    free(attributes);
    m_gc = xcb_generate_id(connection);
    xcb_create_gc(connection, m_gc, m_window, 0, nullptr);
    if (onset == Onset::Frame)
        m_present = watchPresents(connection, m_window).value_or(0);
}

int DirectDisplay::socket() const
{
    return m_connection ? xcb_get_file_descriptor(m_connection) : -1;
}

std::optional<quint32> DirectDisplay::pixelOf(const QColor& colour) const
{
    if (m_depth == 0)
        return std::nullopt;
    const QColor rgb = colour.toRgb();
    const quint32 colourBits = m_redMask | m_greenMask | m_blueMask;
    // With an alpha channel (depth 32) the bits beyond the colour channels are opaque.
    const quint32 depthBits = m_depth >= 32 ? 0xFFFFFFFFu : (1u << m_depth) - 1;
    return channel(rgb.red(), m_redMask) | channel(rgb.green(), m_greenMask)
        | channel(rgb.blue(), m_blueMask) | (depthBits & ~colourBits);
}

std::optional<quint64> DirectDisplay::fill(const QRect& area, const QColor& colour)
{
    const std::optional<quint32> pixel = m_connection ? pixelOf(colour) : std::nullopt;
    if (!pixel || area.isEmpty())
        return std::nullopt;
    xcb_change_gc(m_connection, m_gc, XCB_GC_FOREGROUND, &*pixel);
    if (m_present)
        return presentArea(area);
    const xcb_rectangle_t rectangle { qint16(area.x()), qint16(area.y()), quint16(area.width()),
        quint16(area.height()) };
    xcb_poly_fill_rectangle(m_connection, m_window, m_gc, 1, &rectangle);
    if (!roundTrip())
        return std::nullopt;
    return now();
}

// The area goes to the screen as a pixmap of its own, copied by the server at the next frame
// (never the asynchronous option, which copies at once, mid-frame). A present the server
// skipped for a later one is sent again.
std::optional<quint64> DirectDisplay::presentArea(const QRect& area)
{
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(
        m_connection, m_depth, pixmap, m_window, quint16(area.width()), quint16(area.height()));
    const xcb_rectangle_t whole { 0, 0, quint16(area.width()), quint16(area.height()) };
    xcb_poly_fill_rectangle(m_connection, pixmap, m_gc, 1, &whole);
    std::optional<quint64> shown = 0;
    for (int attempt = 0; attempt < 3 && shown == quint64(0); ++attempt) {
        const quint32 serial = ++m_presentSerial;
        xcb_present_pixmap(m_connection, m_window, pixmap, serial, XCB_NONE, XCB_NONE,
            qint16(area.x()), qint16(area.y()), XCB_NONE, XCB_NONE, XCB_NONE,
            XCB_PRESENT_OPTION_NONE, 0, 0, 0, 0, nullptr);
        shown = completion(serial);
    }
    xcb_free_pixmap(m_connection, pixmap);
    xcb_flush(m_connection);
    return shown == quint64(0) ? std::nullopt : shown;
}

// The frame time of the present numbered `serial` (0: skipped), nothing if the server does not
// tell. Polled, not waited for, as the round trip is: it takes at most a frame.
std::optional<quint64> DirectDisplay::completion(quint32 serial)
{
    xcb_flush(m_connection);
    const auto limit = std::chrono::steady_clock::now() + RoundTripLimit;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            if (xcb_connection_has_error(m_connection) || std::chrono::steady_clock::now() > limit)
                return std::nullopt;
            continue;
        }
        quint64 frameTime = 0;
        const bool complete = handle(event, now(), serial, frameTime);
        free(event);
        if (complete)
            return frameTime;
    }
}

// The server carries out a client's requests in order: once the answer to this one is in, the
// drawing sent before it is done. The answer is polled for, not waited for, so that no sleeping
// thread has to be woken for it.
bool DirectDisplay::roundTrip()
{
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(m_connection);
    xcb_flush(m_connection);
    const auto limit = std::chrono::steady_clock::now() + RoundTripLimit;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    while (!xcb_poll_for_reply(m_connection, cookie.sequence, &reply, &error)) {
        if (xcb_connection_has_error(m_connection) || std::chrono::steady_clock::now() > limit)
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
    quint64 unused = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handle(event, now, 0, unused);
        free(event);
    }
}

bool DirectDisplay::handle(const void* event, quint64 now, quint32 serial, quint64& frameTime)
{
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    if (generic->extension == m_xinput && generic->event_type == XCB_INPUT_RAW_KEY_PRESS) {
        const auto* press = static_cast<const xcb_input_raw_key_press_event_t*>(event);
        m_arrivals.note({ press->detail, press->time, now });
        qCDebug(lcTiming).noquote()
            << "arrival key" << press->detail << "server" << press->time << "noted" << traceMs(now);
        return false;
    }
    if (m_present == 0 || generic->extension != m_present
        || generic->event_type != XCB_PRESENT_COMPLETE_NOTIFY)
        return false;
    const auto* complete = static_cast<const xcb_present_complete_notify_event_t*>(event);
    if (complete->kind != XCB_PRESENT_COMPLETE_KIND_PIXMAP || complete->serial != serial)
        return false;
    frameTime = frameMoment(complete->mode, complete->ust, now);
    qCDebug(lcTiming).noquote() << "present" << serial << "mode" << complete->mode << "ust"
                                << traceMs(complete->ust) << "notify read" << traceMs(now)
                                << "frame" << traceMs(frameTime);
    return true;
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

quint64 DirectDisplay::frameMoment(quint8 mode, quint64 ust, quint64 now)
{
    if (mode == XCB_PRESENT_COMPLETE_MODE_SKIP)
        return 0;
    if (ust == 0 || ust > now || now - ust > 1'000'000)
        return now;
    return ust;
}

quint64 DirectDisplay::stampBound(quint64 arrival, quint32 serverTime, quint64 stampLag)
{
    const quint32 age = quint32(arrival / 1000) - serverTime; // ms, modulo 2^32
    if (age > 1000)
        return arrival;
    const quint64 stampEnd = (arrival / 1000 - age + 1) * 1000 + stampLag;
    return std::min(arrival, stampEnd);
}
