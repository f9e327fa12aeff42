#include "windows/RawKeyboard.h"

#include "desktop/MonotonicClock.h"
#include "timing/RawKeys.h"
#include "windows/PlainWindowClass.h"

#include <QKeyEvent>

#include <chrono>
#include <windows.h>

namespace {

// The generic desktop page's keyboard (HID usages).
constexpr USHORT GenericDesktop = 0x01;
constexpr USHORT Keyboard = 0x06;

// How long a key event waits for its press to be noted. The reader runs at time-critical
// priority and is woken by the same input the window's message comes from, so its note usually
// comes first and otherwise soon after (how soon has not been measured on a real Windows PC);
// the limit only keeps a key event from hanging where the press is never noted.
constexpr auto ArrivalWait = std::chrono::milliseconds(10);

} // namespace

std::shared_ptr<RawKeyboard> RawKeyboard::start(void* screen)
{
    std::shared_ptr<RawKeyboard> keyboard(new RawKeyboard(screen));
    if (!keyboard->begin())
        return nullptr;
    return keyboard;
}

RawKeyboard::RawKeyboard(void* screen)
    : m_screen(screen)
{ }

RawKeyboard::~RawKeyboard()
{
    if (!m_thread.joinable())
        return;
    if (m_window)
        PostMessageW(static_cast<HWND>(m_window), WM_CLOSE, 0, 0);
    m_thread.join();
}

bool RawKeyboard::begin()
{
    m_thread = std::thread([this] { read(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ready; });
    return m_started;
}

void RawKeyboard::read()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    const HWND window = CreateWindowExW(0, plainWindowClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    // Every keyboard, whichever window has the focus: the test screen's own is not this thread's,
    // and a message-only window never has it. What was typed into another window is left out
    // when noted.
    const RAWINPUTDEVICE device = { GenericDesktop, Keyboard, RIDEV_INPUTSINK, window };
    const bool started = window && RegisterRawInputDevices(&device, 1, sizeof(device));
    {
        std::lock_guard lock(m_mutex);
        m_window = window;
        m_started = started;
        m_ready = true;
    }
    m_changed.notify_all();
    if (!started) {
        if (window)
            DestroyWindow(window);
        return;
    }

    HeldKeys held;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLOSE && message.hwnd == window)
            break;
        if (message.message == WM_INPUT) {
            const quint64 moment = monotonicMicros();
            RAWINPUT input;
            UINT size = sizeof(input);
            if (GetRawInputData(reinterpret_cast<HRAWINPUT>(message.lParam), RID_INPUT, &input,
                    &size, sizeof(RAWINPUTHEADER))
                    != UINT(-1)
                && input.header.dwType == RIM_TYPEKEYBOARD) {
                const RAWKEYBOARD& key = input.data.keyboard;
                const std::optional<quint32> code = rawKeyCode(key.MakeCode, key.Flags);
                if (code && held.press(*code, key.Flags & RI_KEY_BREAK))
                    note(*code, moment, quint32(message.time),
                        !m_screen || GetForegroundWindow() == m_screen);
            }
        }
        // The system frees a WM_INPUT's data when DefWindowProc has seen it.
        DispatchMessageW(&message);
    }
    const RAWINPUTDEVICE removal = { GenericDesktop, Keyboard, RIDEV_REMOVE, nullptr };
    RegisterRawInputDevices(&removal, 1, sizeof(removal));
    DestroyWindow(window);
}

void RawKeyboard::note(quint32 keycode, quint64 moment, quint32 inputTime, bool foreground)
{
    {
        std::lock_guard lock(m_mutex);
        m_presses.note(keycode, moment, inputTime, foreground);
    }
    m_changed.notify_all();
}

void RawKeyboard::passBegins(quint64 moment)
{
    std::lock_guard lock(m_mutex);
    m_presses.passBegins(moment);
}

void RawKeyboard::onsetTick(quint32 tick, quint64 onset)
{
    std::lock_guard lock(m_mutex);
    m_presses.onsetTick(tick, onset);
}

void RawKeyboard::startTrial(quint64 moment)
{
    std::lock_guard lock(m_mutex);
    m_presses.startTrial(moment);
}

std::optional<RawKeyPresses::Taken> RawKeyboard::take(const QKeyEvent& event)
{
    // Qt's scan code of a key message: the scan code with the extended-key flag as 0x100, the
    // form rawKeyCode() gives.
    const quint32 keycode = event.nativeScanCode() & 0x1FF;
    const auto deadline = std::chrono::steady_clock::now() + ArrivalWait;
    std::unique_lock lock(m_mutex);
    return m_presses.take(keycode, event.isAutoRepeat(), [&] {
        const quint64 noted = m_presses.notedCount();
        return m_changed.wait_until(
            lock, deadline, [&] { return m_presses.notedCount() != noted; });
    });
}
