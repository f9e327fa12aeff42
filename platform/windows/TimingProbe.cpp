#include "windows/TimingProbe.h"

#include "desktop/MonotonicClock.h"
#include "windows/DxgiPresentation.h"
#include "windows/RawKeyboard.h"

#include <QColor>
#include <QKeyEvent>
#include <QRect>
#include <QThread>
#include <QWidget>

#include <d3d11.h>
#include <dwmapi.h>
#include <dxgi1_2.h>
#include <windows.h>
#include <wrl/client.h>

#include <avrt.h>
#include <timeapi.h>

namespace {

using Microsoft::WRL::ComPtr;

QString hresult(HRESULT result)
{
    return QStringLiteral("0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
}

// `reason`: why it was refused; by default the system's last error.
QString line(const char* name, bool works, QString reason = QString())
{
    if (works)
        return QString::fromLatin1(name) + QStringLiteral(": works");
    if (reason.isEmpty())
        reason = QStringLiteral("(error %1)").arg(GetLastError());
    return QString::fromLatin1(name) + QStringLiteral(": refused ") + reason;
}

// A left Shift press and release sent as if typed, noted by the raw keyboard reader or not.
bool rawKeyArrives(RawKeyboard& keyboard)
{
    constexpr WORD LeftShift = 0x2A;
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = LeftShift;
        input.ki.dwFlags = KEYEVENTF_SCANCODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    keyboard.startTrial(monotonicMicros());
    if (SendInput(2, inputs, sizeof(INPUT)) != 2)
        return false;
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, LeftShift, VK_LSHIFT, 0);
    for (int tries = 0; tries < 50; ++tries) {
        if (keyboard.take(event))
            return true;
        QThread::msleep(10);
    }
    return false;
}

QStringList probeDirect3D(QWidget& window)
{
    QStringList lines;
    ComPtr<ID3D11Device> device;
    ComPtr<ID3D11DeviceContext> context;
    HRESULT result = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr,
        D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0, D3D11_SDK_VERSION, &device, nullptr,
        &context);
    lines << line("Direct3D 11 hardware device", SUCCEEDED(result), hresult(result));

    DWM_TIMING_INFO timing = {};
    timing.cbSize = sizeof(timing);
    result = DwmGetCompositionTimingInfo(nullptr, &timing);
    lines << line("compositor timing", SUCCEEDED(result) && timing.cFrame != 0,
        FAILED(result) ? hresult(result) : QStringLiteral("(no frames counted)"));

    // The presentation itself: its swap chain, a square and the method that timed it.
    const std::unique_ptr<DxgiPresentation> presentation = DxgiPresentation::make(window, nullptr);
    lines << line("flip-model swap chain in a window of its own", presentation != nullptr,
        QStringLiteral("(no device or swap chain)"));
    if (!presentation)
        return lines;
    presentation->show(QRect(8, 8, 32, 32), Qt::white, [] {});
    presentation->show(QRect(8, 8, 32, 32), Qt::black, [] {});
    for (const OnsetMethod method : presentation->refusedMethods())
        lines << QStringLiteral("square onset from %1: refused").arg(onsetMethodName(method));
    lines << QStringLiteral("square onset from: ") + onsetMethodName(presentation->method());
    return lines;
}

} // namespace

QStringList probeTimingCalls(QWidget& window)
{
    QStringList lines;
    // Whichever window is in front: the probe asks whether raw input comes at all.
    if (const std::shared_ptr<RawKeyboard> keyboard = RawKeyboard::start(nullptr)) {
        lines << line("raw keyboard input", true);
        lines << line("raw keyboard input of a sent key", rawKeyArrives(*keyboard),
            QStringLiteral("(not noted within half a second)"));
    } else {
        lines << line("raw keyboard input", false, QStringLiteral("(no registration)"));
    }
    lines << probeDirect3D(window);

    const DWORD priorityClass = GetPriorityClass(GetCurrentProcess());
    const bool high = SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS)
        && GetPriorityClass(GetCurrentProcess()) == HIGH_PRIORITY_CLASS;
    lines << line("high priority class", high);
    SetPriorityClass(GetCurrentProcess(), priorityClass);

    DWORD taskIndex = 0;
    const HANDLE task = AvSetMmThreadCharacteristicsW(L"Games", &taskIndex);
    lines << line("multimedia class scheduler", task != nullptr);
    if (task)
        AvRevertMmThreadCharacteristics(task);

    PROCESS_POWER_THROTTLING_STATE throttling = {};
    throttling.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    SetLastError(ERROR_SUCCESS);
    lines << line("power throttling setting",
        SetProcessInformation(
            GetCurrentProcess(), ProcessPowerThrottling, &throttling, sizeof(throttling)));

    const EXECUTION_STATE previous = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    lines << line("display kept on", previous != 0);
    SetThreadExecutionState(ES_CONTINUOUS);

    const bool period = timeBeginPeriod(1) == TIMERR_NOERROR;
    lines << line("1 ms timer period", period);
    if (period)
        timeEndPeriod(1);

    constexpr DWORD HighResolutionTimer = 0x00000002;
    const HANDLE timer
        = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    lines << line("high-resolution waitable timer", timer != nullptr);
    if (timer)
        CloseHandle(timer);
    return lines;
}
