#include "clock/SystemParts.h"

#include "desktop/HandledKeyTiming.h"
#include "desktop/PaintedPresentation.h"
#include "windows/DxgiPresentation.h"
#include "windows/RawInputKeyTiming.h"
#include "windows/RawKeyboard.h"

#include <QSysInfo>
#include <QWidget>

namespace {

Desktop windowsDesktop()
{
    return { DesktopKind::Windows,
        QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelVersion()
            + QStringLiteral(")") };
}

SystemParts paintedParts()
{
    return { std::make_unique<PaintedPresentation>(), std::make_unique<HandledKeyTiming>(), {}, {},
        windowsDesktop() };
}

} // namespace

// Squares presented through Direct3D and timed from the frame that shows them, keys from their
// raw input's arrival. Where Direct3D cannot be had, or squares are to be drawn at once, the
// window paints its squares and keys are timed when handled, as with any windowed program.
SystemParts pickSystemParts(QWidget& window, Onset onset)
{
    if (onset != Onset::Frame)
        return paintedParts();
    std::shared_ptr<RawKeyboard> keyboard
        = RawKeyboard::start(reinterpret_cast<void*>(window.winId()));
    auto presentation = DxgiPresentation::make(window, keyboard);
    if (!presentation) {
        SystemParts parts = paintedParts();
        parts.refused.push_back({ QStringLiteral("DXGI: Direct3D 11"),
            QStringLiteral("Direct3D 11 z łańcuchem wymiany typu flip niedostępny") });
        return parts;
    }
    SystemParts parts;
    parts.desktop = windowsDesktop();
    parts.presentation = std::move(presentation);
    if (keyboard) {
        parts.keys = std::make_unique<RawInputKeyTiming>(keyboard);
    } else {
        parts.keys = std::make_unique<HandledKeyTiming>();
        parts.refused.push_back({ QStringLiteral("Raw Input"),
            QStringLiteral("system nie przyjął rejestracji klawiatury") });
    }
    return parts;
}
