#pragma once

#include "desktop/FramePresentation.h"
#include "timing/OnsetChain.h"

#include <QSize>
#include <memory>
#include <optional>

#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

class QWidget;
class RawKeyboard;

// Squares presented through Direct3D 11 in a flip-model swap chain, which tells when the frame
// holding them went on the screen. The swap chain belongs to a window of its own over the
// square's area alone (the rest of the test screen, its text among it, stays Qt's, painted by
// GDI, which a swap chain's window may not hold): a borderless popup owned by the test screen,
// so that it stays above it, takes neither focus nor input, and goes with it. (A child window
// would serve as well on Windows, but Wine shows no Direct3D picture in one.) It is placed over
// the area, cleared to the colour and presented for the next frame, and the frame's moment is
// learnt by the first of these ways that works on the machine: DXGI's frame statistics, the
// desktop compositor's timing, the first vertical blank after the present, or the moment the
// present returned (OnsetChain).
//
// The test screen paints each area too, after the present, so that its own picture holds what
// the square's window shows: that window can then be hidden at any time without a change on the
// screen, and is, as soon as the test screen paints anything outside show(). Shown again, it
// shows what it held last: the area's erasing, as every square is erased before the screen
// shows anything else.
//
// Where a present or the buffers for it fail (a lost device), squares are painted for the rest
// of the session (FramePresentation).
class DxgiPresentation : public FramePresentation
{
public:
    // The way for `window`, a top-level window that has been shown, if Direct3D 11 and a
    // flip-model swap chain can be had; else nothing. `keyboard`, if any, is told when a square
    // has gone up.
    static std::unique_ptr<DxgiPresentation> make(
        QWidget& window, std::shared_ptr<RawKeyboard> keyboard);

    ~DxgiPresentation() override;

    // The way the next square's moment is learnt, and the better ways this machine refused.
    OnsetMethod method() const { return m_chain.current(); }
    std::vector<OnsetMethod> refusedMethods() const { return m_chain.refused(); }
    std::vector<RefusedWay> refusedWays() const override;
    int fallbacks() const override { return m_fallbacks; }

private:
    template <typename T> using Com = Microsoft::WRL::ComPtr<T>;
    class PaintWatch;

    DxgiPresentation(QWidget& window, std::shared_ptr<RawKeyboard> keyboard);
    bool create();
    bool place(const QRect& area, HRESULT& result);
    HRESULT present(const QColor& colour);
    void readDisplayIfMoved();
    void giveOnsetTick(const OnsetChain::Onset& onset);
    OnsetChain makeChain();

    void beginSquare() override;
    std::optional<quint64> presentSquare(const QRect& area, const QColor& colour) override;
    void hideSquare() override;
    TimingWay presentedWay() const override;

    QWidget& m_window;
    std::shared_ptr<RawKeyboard> m_keyboard;
    void* m_square = nullptr; // the square's window (HWND)
    Com<ID3D11Device> m_device;
    Com<ID3D11DeviceContext> m_context;
    Com<IDXGISwapChain1> m_swapChain;
    Com<ID3D11RenderTargetView> m_target;
    Com<IDXGIOutput> m_output; // the output of m_monitor
    HMONITOR m_monitor = nullptr; // the monitor the square's window was on at its last present
    QSize m_size;
    std::unique_ptr<PaintWatch> m_paintWatch;
    quint64 m_period = 16'667; // µs, the display's refresh period

    // The present being timed.
    quint32 m_presentCount = 0;
    quint64 m_presentedAt = 0;
    quint64 m_returnedAt = 0;
    // The tick count read just before m_presentedAt and just before m_returnedAt.
    quint32 m_tickPresented = 0;
    quint32 m_tickReturned = 0;
    quint64 m_composedBefore = 0;
    OnsetChain m_chain;
    int m_fallbacks = 0;
};
