#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

// How regular the display's frames are, from the onsets (microseconds of the monotonic clock) of
// squares presented one after another, each for the next frame. Where the onsets are the
// frames' own starts they lie on a grid of the refresh period: an interval of about two or more
// periods is a frame the presents missed, and the onsets' distance from the grid shows how
// exactly each was timed.
struct FrameFigures
{
    int onsets = 0;
    double periodMs = 0; // the refresh period, fitted to the whole series
    double sdMs = 0; // the standard deviation of the intervals of one frame
    int missed = 0; // frames between two onsets that showed no present
    double gridMs = 0; // the largest distance of an onset from the fitted grid of frames
    double latencyMs = 0; // mean time from the present's call to its onset
    double maxLatencyMs = 0;
};

// One presented square: when it was asked for and when it was on the screen.
struct PresentedSquare
{
    quint64 requested;
    quint64 onset;
};

// Nothing for fewer than ten squares, for onsets out of order or all at one moment.
std::optional<FrameFigures> frameFigures(const std::vector<PresentedSquare>& squares);
