#include "SystemParts.h"

#include "HandledKeyTiming.h"
#include "PaintedPresentation.h"

// Windows tells a windowed program neither when a frame reached the screen nor a key's moment
// finer than the message's whole milliseconds: the window paints its squares, and keys are
// timed when they are handled.
SystemParts pickSystemParts(QWidget&, Onset)
{
    return { std::make_unique<PaintedPresentation>(), std::make_unique<HandledKeyTiming>() };
}
