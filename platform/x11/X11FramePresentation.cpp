#include "x11/X11FramePresentation.h"

#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"
#include "timing/AnswerDeadline.h"
#include "timing/DisplayMoments.h"
#include "x11/DirectDisplay.h"

#include <QRect>
#include <cstdlib>
#include <xcb/present.h>
#include <xcb/xcb.h>

namespace {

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

} // namespace

std::unique_ptr<X11FramePresentation> X11FramePresentation::make(
    std::shared_ptr<DirectDisplay> display, const PixelFormat& format)
{
    const std::optional<quint8> present = watchPresents(display->connection(), display->window());
    if (!present)
        return nullptr;
    return std::make_unique<X11FramePresentation>(std::move(display), format, *present);
}

X11FramePresentation::X11FramePresentation(
    std::shared_ptr<DirectDisplay> display, const PixelFormat& format, quint8 present)
    : X11Presentation(std::move(display), format)
    , m_present(present)
{ }

// The area goes to the screen as a pixmap of its own, copied by the server at the next frame
// (never the asynchronous option, which copies at once, mid-frame). A present the server
// skipped for a later one is sent again.
std::optional<quint64> X11FramePresentation::put(const QRect& area)
{
    xcb_connection_t* connection = display().connection();
    const xcb_window_t window = display().window();
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(
        connection, depth(), pixmap, window, quint16(area.width()), quint16(area.height()));
    const xcb_rectangle_t whole { 0, 0, quint16(area.width()), quint16(area.height()) };
    xcb_poly_fill_rectangle(connection, pixmap, graphicsContext(), 1, &whole);
    std::optional<quint64> shown = 0;
    for (int attempt = 0; attempt < 3 && shown == quint64(0); ++attempt) {
        const quint32 serial = ++m_serial;
        xcb_present_pixmap(connection, window, pixmap, serial, XCB_NONE, XCB_NONE, qint16(area.x()),
            qint16(area.y()), XCB_NONE, XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, 0, 0, 0, 0,
            nullptr);
        shown = completion(serial);
    }
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);
    return shown == quint64(0) ? std::nullopt : shown;
}

// The frame time of the present numbered `serial` (0: skipped), nothing if the server does not
// tell. Polled, not waited for, as the round trip is: it takes at most a frame. Key presses read
// meanwhile are noted by the connection.
std::optional<quint64> X11FramePresentation::completion(quint32 serial)
{
    xcb_connection_t* connection = display().connection();
    xcb_flush(connection);
    const AnswerDeadline deadline;
    for (;;) {
        xcb_generic_event_t* event = display().nextEvent();
        const quint64 now = monotonicMicros();
        if (!event) {
            if (xcb_connection_has_error(connection) || deadline.passed())
                return std::nullopt;
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        const auto* complete = reinterpret_cast<const xcb_present_complete_notify_event_t*>(event);
        const bool ours = (generic->response_type & 0x7f) == XCB_GE_GENERIC
            && generic->extension == m_present && generic->event_type == XCB_PRESENT_COMPLETE_NOTIFY
            && complete->kind == XCB_PRESENT_COMPLETE_KIND_PIXMAP && complete->serial == serial;
        const quint64 frameTime = ours
            ? frameMoment(complete->mode == XCB_PRESENT_COMPLETE_MODE_SKIP, complete->ust, now)
            : 0;
        // A frame time the server gave that is not to be trusted: the answer's arrival stands in.
        if (ours && frameTime != 0 && frameTime != complete->ust)
            noteFallback();
        if (ours)
            qCDebug(lcTiming).noquote() << "present" << serial << "mode" << complete->mode << "ust"
                                        << traceMs(complete->ust) << "notify read" << traceMs(now)
                                        << "frame" << traceMs(frameTime);
        free(event);
        if (ours)
            return frameTime;
    }
}
