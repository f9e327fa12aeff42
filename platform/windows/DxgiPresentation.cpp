#include "windows/DxgiPresentation.h"

#include "desktop/DisplaySync.h"
#include "desktop/MonotonicClock.h"
#include "desktop/TimingTrace.h"
#include "timing/FrameOnset.h"
#include "windows/PerformanceCounter.h"
#include "windows/PlainWindowClass.h"
#include "windows/RawKeyboard.h"

#include <QApplication>
#include <QColor>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <dwmapi.h>

namespace {

// How long a square's frame is looked for before its moment is taken from the present call
// itself: several frames at any refresh rate a display has.
constexpr quint64 FrameWait = 100'000; // µs

HWND hwnd(void* window)
{
    return static_cast<HWND>(window);
}

QString hresultText(HRESULT result)
{
    return QStringLiteral("0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
}

// The compositor's timing now; nothing where it tells none.
std::optional<DWM_TIMING_INFO> compositionTiming()
{
    DWM_TIMING_INFO info = {};
    info.cbSize = sizeof(info);
    if (FAILED(DwmGetCompositionTimingInfo(nullptr, &info)))
        return std::nullopt;
    return info;
}

// The system's tick count now. Wine keeps it as its server last read the clock, a millisecond or
// two behind after the server has been idle; any request to the server (asking for the
// foreground window is one) brings it up to date. On Windows the count is the system's own and
// the call a cheap one without effects.
quint32 currentTick()
{
    GetForegroundWindow();
    return GetTickCount();
}

} // namespace

// Hides the square's window as soon as the test screen paints anything outside show(): what it
// paints then is to be seen, and the square's window only ever showed what its picture held.
class DxgiPresentation::PaintWatch : public QObject
{
public:
    explicit PaintWatch(DxgiPresentation& presentation)
        : m_presentation(presentation)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_presentation.showing()) {
            const auto* widget = qobject_cast<QWidget*>(object);
            if (widget && widget->window() == &m_presentation.m_window)
                m_presentation.hideSquare();
        }
        return false;
    }

private:
    DxgiPresentation& m_presentation;
};

std::unique_ptr<DxgiPresentation> DxgiPresentation::make(
    QWidget& window, std::shared_ptr<RawKeyboard> keyboard)
{
    std::unique_ptr<DxgiPresentation> presentation(
        new DxgiPresentation(window, std::move(keyboard)));
    if (!presentation->create())
        return nullptr;
    return presentation;
}

DxgiPresentation::DxgiPresentation(QWidget& window, std::shared_ptr<RawKeyboard> keyboard)
    : m_window(window)
    , m_keyboard(std::move(keyboard))
    , m_chain(makeChain())
{
    if (const QScreen* screen = window.screen(); screen && screen->refreshRate() > 1.0)
        m_period = quint64(std::llround(1e6 / screen->refreshRate()));
}

DxgiPresentation::~DxgiPresentation()
{
    m_paintWatch.reset();
    m_target.Reset();
    m_swapChain.Reset();
    if (m_square)
        DestroyWindow(hwnd(m_square));
}

bool DxgiPresentation::create()
{
    // A hardware device where there is one, else the system's software one: either way the
    // swap chain is the compositor's, and so is its timing.
    const UINT flags = D3D11_CREATE_DEVICE_BGRA_SUPPORT;
    if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, flags, nullptr, 0,
            D3D11_SDK_VERSION, &m_device, nullptr, &m_context))
        && FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, flags, nullptr, 0,
            D3D11_SDK_VERSION, &m_device, nullptr, &m_context)))
        return false;
    Com<IDXGIDevice1> dxgiDevice;
    Com<IDXGIAdapter> adapter;
    Com<IDXGIFactory2> factory;
    if (FAILED(m_device.As(&dxgiDevice)) || FAILED(dxgiDevice->GetAdapter(&adapter))
        || FAILED(adapter->GetParent(IID_PPV_ARGS(&factory))))
        return false;
    // One frame queued at most: a present then waits for the frame before it, not for two.
    dxgiDevice->SetMaximumFrameLatency(1);

    m_square = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, plainWindowClass(), L"",
        WS_POPUP | WS_DISABLED, 0, 0, 1, 1, reinterpret_cast<HWND>(m_window.winId()), nullptr,
        GetModuleHandleW(nullptr), nullptr);
    if (!m_square)
        return false;
    DXGI_SWAP_CHAIN_DESC1 desc = {};
    desc.Width = 1;
    desc.Height = 1;
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 2;
    desc.Scaling = DXGI_SCALING_NONE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD;
    desc.AlphaMode = DXGI_ALPHA_MODE_IGNORE;
    // Flip-discard is there on every Windows Qt 6 runs on (10 and later); should a driver refuse
    // it all the same, the sequential flip model shows this swap chain, redrawn whole for every
    // square, the same way.
    if (FAILED(factory->CreateSwapChainForHwnd(
            m_device.Get(), hwnd(m_square), &desc, nullptr, nullptr, &m_swapChain))) {
        desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
        if (FAILED(factory->CreateSwapChainForHwnd(
                m_device.Get(), hwnd(m_square), &desc, nullptr, nullptr, &m_swapChain)))
            return false;
    }
    factory->MakeWindowAssociation(hwnd(m_square), DXGI_MWA_NO_WINDOW_CHANGES);
    m_size = QSize(1, 1);
    Com<ID3D11Texture2D> buffer;
    if (FAILED(m_swapChain->GetBuffer(0, IID_PPV_ARGS(&buffer)))
        || FAILED(m_device->CreateRenderTargetView(buffer.Get(), nullptr, &m_target)))
        return false;
    m_paintWatch = std::make_unique<PaintWatch>(*this);
    return true;
}

void DxgiPresentation::beginSquare()
{
    // A press that reached the program before this is no answer to the square.
    if (m_keyboard)
        m_keyboard->startTrial(monotonicMicros());
}

// The square presented in its window and the moment its frame went on the screen; nothing where
// its buffers or its present failed.
std::optional<quint64> DxgiPresentation::presentSquare(const QRect& area, const QColor& colour)
{
    HRESULT result = S_OK;
    const bool placed = place(area, result);
    if (placed)
        readDisplayIfMoved();
    if (!placed || FAILED(result = present(colour))) {
        qCDebug(lcTiming).noquote() << "square present failed" << hresultText(result);
        return std::nullopt;
    }
    const quint64 returned = m_returnedAt;
    // Without a better way, the middle of the present call: where Present() returns at once
    // (queued for the next frame) that is its return, as before; where it returns only once
    // the picture is out (Wine), the middle is nearer than either end.
    const quint64 presentMiddle = m_presentedAt + (returned - m_presentedAt) / 2;
    const quint64 limit = returned + FrameWait;
    const OnsetChain::Onset onset = m_chain.onset(
        presentMiddle, [&] { return monotonicMicros() > limit; }, [] { Sleep(1); });
    // The way still names a better method: this present was timed by the last resort alone.
    if (onset.method != m_chain.current())
        ++m_fallbacks;
    qCDebug(lcTiming).noquote() << "square" << colour.name() << "onset" << traceMs(onset.moment)
                                << onsetMethodName(onset.method) << "present called"
                                << traceMs(m_presentedAt) << "returned" << traceMs(returned);
    giveOnsetTick(onset);
    return onset.moment;
}

// The square's tick count, for the presses the reader notes late (see RawKeyPresses).
void DxgiPresentation::giveOnsetTick(const OnsetChain::Onset& onset)
{
    const std::optional<quint32> tick
        = squareTick(onset, { m_presentedAt, m_tickPresented, m_returnedAt, m_tickReturned });
    if (!m_keyboard || !tick)
        return;
    m_keyboard->onsetTick(*tick, onset.moment);
    qCDebug(lcTiming).noquote() << "square's tick count" << *tick;
}

// The output and refresh period of the monitor the square's window is on, read again when the
// test screen has been moved to another one: the vertical blank and the frame statistics are
// that monitor's.
void DxgiPresentation::readDisplayIfMoved()
{
    const HMONITOR monitor = MonitorFromWindow(hwnd(m_square), MONITOR_DEFAULTTONEAREST);
    if (monitor == m_monitor)
        return;
    const bool moved = m_monitor != nullptr;
    m_monitor = monitor;
    m_output.Reset();
    m_swapChain->GetContainingOutput(&m_output);
    if (const QScreen* screen = m_window.screen(); screen && screen->refreshRate() > 1.0)
        m_period = quint64(std::llround(1e6 / screen->refreshRate()));
    if (moved)
        qCDebug(lcTiming).noquote()
            << "square on another monitor: frame period" << traceMs(m_period);
}

// The square's window over `area` (window coordinates), its buffers of the area's size, shown;
// `result`: why its buffers could not be had.
bool DxgiPresentation::place(const QRect& area, HRESULT& result)
{
    if (area.size() != m_size) {
        m_target.Reset();
        m_size = QSize();
        Com<ID3D11Texture2D> buffer;
        if (FAILED(result = m_swapChain->ResizeBuffers(
                       0, UINT(area.width()), UINT(area.height()), DXGI_FORMAT_UNKNOWN, 0))
            || FAILED(result = m_swapChain->GetBuffer(0, IID_PPV_ARGS(&buffer)))
            || FAILED(result = m_device->CreateRenderTargetView(buffer.Get(), nullptr, &m_target)))
            return false;
        m_size = area.size();
    }
    POINT origin = { area.x(), area.y() };
    ClientToScreen(reinterpret_cast<HWND>(m_window.winId()), &origin);
    return SetWindowPos(hwnd(m_square), HWND_TOP, origin.x, origin.y, area.width(), area.height(),
        SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Clears the square's window to `colour` and presents it for the next frame, noting the moments
// Present() was called and returned; what Present() said.
HRESULT DxgiPresentation::present(const QColor& colour)
{
    const float rgba[4]
        = { float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1.0f };
    m_context->ClearRenderTargetView(m_target.Get(), rgba);
    const std::optional<DWM_TIMING_INFO> before = compositionTiming();
    m_composedBefore = before ? before->cFrame : 0;
    m_tickPresented = currentTick();
    m_presentedAt = monotonicMicros();
    const HRESULT result = m_swapChain->Present(1, 0);
    m_tickReturned = currentTick();
    m_returnedAt = monotonicMicros();
    UINT count = 0;
    m_swapChain->GetLastPresentCount(&count);
    m_presentCount = count;
    return result;
}

OnsetChain DxgiPresentation::makeChain()
{
    const auto statistics = [this] {
        DXGI_FRAME_STATISTICS stats = {};
        const HRESULT result = m_swapChain->GetFrameStatistics(&stats);
        // The statistics start again after a change of mode or owner: look again.
        if (result == DXGI_ERROR_FRAME_STATISTICS_DISJOINT)
            return OnsetReading { OnsetReading::NotYet };
        if (FAILED(result))
            return OnsetReading { OnsetReading::Refused };
        const FrameStatistics frame = { stats.PresentCount, stats.PresentRefreshCount,
            stats.SyncRefreshCount, performanceCounterMicros(stats.SyncQPCTime.QuadPart) };
        return onsetFromStatistics(
            m_presentCount, m_presentedAt, frame, m_period, monotonicMicros());
    };
    const auto composition = [this] {
        const std::optional<DWM_TIMING_INFO> info = compositionTiming();
        if (!info)
            return OnsetReading { OnsetReading::Refused };
        const CompositionTiming timing = { info->cFrame, info->cFrameDisplayed,
            performanceCounterMicros(qint64(info->qpcFrameDisplayed)) };
        return onsetFromComposition(m_composedBefore, m_presentedAt, timing, monotonicMicros());
    };
    const auto verticalBlank = [this] {
        if (!m_output || FAILED(m_output->WaitForVBlank()))
            return OnsetReading { OnsetReading::Refused };
        return OnsetReading { OnsetReading::Shown, monotonicMicros() };
    };
    return OnsetChain({ { OnsetMethod::FrameStatistics, statistics },
        { OnsetMethod::CompositionTiming, composition },
        { OnsetMethod::VerticalBlank, verticalBlank } });
}

void DxgiPresentation::hideSquare()
{
    if (m_square && IsWindowVisible(hwnd(m_square)))
        ShowWindow(hwnd(m_square), SW_HIDE);
}

// The vertical blank after the present is the frame's only where the compositor took the present
// for that very frame; a frame later it is off by one: not exact. The present call's moment is
// the last resort's estimate.
TimingWay DxgiPresentation::presentedWay() const
{
    const OnsetMethod method = m_chain.current();
    const bool exact
        = method == OnsetMethod::FrameStatistics || method == OnsetMethod::CompositionTiming;
    return { QStringLiteral("DXGI ") + onsetMethodName(method), exact };
}

std::vector<RefusedWay> DxgiPresentation::refusedWays() const
{
    std::vector<RefusedWay> ways;
    for (const OnsetMethod method : m_chain.refused())
        ways.push_back({ QStringLiteral("DXGI ") + onsetMethodName(method),
            QStringLiteral("system odmówił (wywołanie się nie powiodło)") });
    return ways;
}
