#pragma once

#include "desktop/KeyTiming.h"
#include "desktop/Presentation.h"
#include "desktop/TimingWays.h"
#include "desktop/WaitPriority.h"

#include <functional>
#include <memory>

class QWidget;

// The ways of timing the test screen this system offers, the best one of each for `window`,
// a top-level window that has been shown. Picked once, when the clock attaches to it.
struct SystemParts
{
    std::unique_ptr<Presentation> presentation;
    std::unique_ptr<KeyTiming> keys;
    // Raises the calling thread to real-time priority while what it returns lives, for a key wait
    // that sleeps on the key timing's own connection; empty where the system has no such wait.
    std::function<std::unique_ptr<WaitPriority>()> raisePriority;
    // The better ways the system did not give for the window, and why (the presentation learns
    // more of its own later: Presentation::refusedWays()).
    std::vector<RefusedWay> refused;
    Desktop desktop;
};

// `onset`: how squares are to be put on the screen where the system can do it either way.
SystemParts pickSystemParts(QWidget& window, Onset onset);
