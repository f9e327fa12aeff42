#pragma once

#include "FrameFigures.h"
#include "desktop/TimingWays.h"

#include <optional>

// What the timing check learnt on this computer: the ways the clock picked for the test screen
// and what the measurements showed.
struct CheckFigures
{
    TimingWays ways; // its onsetFallbacks: of the squares measured

    bool accessibility = false; // an accessibility bridge takes the keys first
    std::optional<FrameFigures> frames;
    std::optional<double> screenHz; // the refresh rate the system reports for the screen
    std::optional<double> timerWaitMs; // how long a wait of 1 ms lasts (the median of a few)
    std::optional<bool> priority; // granted to the key wait; nothing where none is asked for
};
