#include "KeyArrivals.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {
// Key presses nobody asked about (handled by no window of ours) are dropped beyond this many.
constexpr std::size_t KeptArrivals = 64;
} // namespace

KeyArrivals::~KeyArrivals()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void KeyArrivals::watch(QWidget& window)
{
    if (m_connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The same server Qt talks to: Qt takes it from $DISPLAY as well.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    // Key presses may be selected by any number of clients; Qt's own selection is untouched.
    const quint32 mask = XCB_EVENT_MASK_KEY_PRESS;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, id, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        free(error);
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
}

void KeyArrivals::poll(quint64 now)
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            m_arrivals.push_back({ press->detail, press->time, now });
            if (m_arrivals.size() > KeptArrivals)
                m_arrivals.pop_front();
        }
        free(event);
    }
}

std::optional<quint64> KeyArrivals::take(const QKeyEvent& event)
{
    const auto found = std::find_if(m_arrivals.begin(), m_arrivals.end(), [&](const Arrival& a) {
        return a.keycode == event.nativeScanCode() && a.serverTime == quint32(event.timestamp());
    });
    if (found == m_arrivals.end())
        return std::nullopt;
    const quint64 moment = found->moment;
    m_arrivals.erase(m_arrivals.begin(), found + 1);
    return moment;
}
