#include "clock/SystemParts.h"

#include "desktop/HandledKeyTiming.h"
#include "desktop/PaintedPresentation.h"
#include "windows/DxgiPresentation.h"
#include "windows/RawInputKeyTiming.h"
#include "windows/RawKeyboard.h"

#include <QWidget>

// Squares presented through Direct3D and timed from the frame that shows them, keys from their
// raw input's arrival. Where Direct3D cannot be had, or squares are to be drawn at once, the
// window paints its squares and keys are timed when handled, as with any windowed program.
SystemParts pickSystemParts(QWidget& window, Onset onset)
{
    if (onset == Onset::Frame) {
        std::shared_ptr<RawKeyboard> keyboard
            = RawKeyboard::start(reinterpret_cast<void*>(window.winId()));
        if (auto presentation = DxgiPresentation::make(window, keyboard)) {
            SystemParts parts;
            parts.presentation = std::move(presentation);
            if (keyboard)
                parts.keys = std::make_unique<RawInputKeyTiming>(keyboard);
            else
                parts.keys = std::make_unique<HandledKeyTiming>();
            return parts;
        }
    }
    return { std::make_unique<PaintedPresentation>(), std::make_unique<HandledKeyTiming>(), {} };
}
