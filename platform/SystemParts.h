#pragma once

#include "KeyTiming.h"
#include "Presentation.h"

#include <memory>

class QWidget;

// The ways of timing the test screen this system offers, the best one of each for `window`,
// a top-level window that has been shown. Picked once, when the clock attaches to it.
struct SystemParts
{
    std::unique_ptr<Presentation> presentation;
    std::unique_ptr<KeyTiming> keys;
};

// `onset`: how squares are to be put on the screen where the system can do it either way.
SystemParts pickSystemParts(QWidget& window, Onset onset);
