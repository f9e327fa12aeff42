#include "FrameFigures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t FewestSquares = 10;

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The intervals between the onsets in µs; nothing if an onset comes before the one before it.
std::optional<std::vector<double>> intervals(const std::vector<PresentedSquare>& squares)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < squares.size(); ++i) {
        if (squares[i].onset < squares[i - 1].onset)
            return std::nullopt;
        gaps.push_back(double(squares[i].onset - squares[i - 1].onset));
    }
    return gaps;
}

// A straight line through (frame number, onset) by least squares: its slope is the period.
struct Line
{
    double start;
    double slope;
};

Line fitLine(const std::vector<double>& frames, const std::vector<double>& onsets)
{
    const double n = double(frames.size());
    double meanX = 0;
    double meanY = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        meanX += frames[i] / n;
        meanY += onsets[i] / n;
    }
    double sxy = 0;
    double sxx = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        sxy += (frames[i] - meanX) * (onsets[i] - meanY);
        sxx += (frames[i] - meanX) * (frames[i] - meanX);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return { meanY - slope * meanX, slope };
}

} // namespace

std::optional<FrameFigures> frameFigures(const std::vector<PresentedSquare>& squares)
{
    if (squares.size() < FewestSquares)
        return std::nullopt;
    const std::optional<std::vector<double>> gaps = intervals(squares);
    if (!gaps)
        return std::nullopt;
    // Most presents make the next frame: the middle interval is one period.
    const double period = median(*gaps);
    if (period <= 0)
        return std::nullopt;

    FrameFigures figures;
    figures.onsets = int(squares.size());
    // Each interval counted in whole frames, onsets numbered by the frame they fell on, all
    // relative to the first onset so that the sums keep their precision.
    const quint64 first = squares.front().onset;
    std::vector<double> frameNumbers { 0 };
    std::vector<double> onsets { 0 };
    std::vector<double> single;
    for (std::size_t i = 0; i < gaps->size(); ++i) {
        const double frames = std::max(1.0, std::round((*gaps)[i] / period));
        figures.missed += int(frames) - 1;
        if (frames == 1)
            single.push_back((*gaps)[i]);
        frameNumbers.push_back(frameNumbers.back() + frames);
        onsets.push_back(double(squares[i + 1].onset - first));
    }
    const Line grid = fitLine(frameNumbers, onsets);
    figures.periodMs = grid.slope / 1000;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const double off = std::abs(onsets[i] - (grid.start + grid.slope * frameNumbers[i]));
        figures.gridMs = std::max(figures.gridMs, off / 1000);
    }
    double mean = 0;
    for (const double gap : single)
        mean += gap / double(single.size());
    double squaresSum = 0;
    for (const double gap : single)
        squaresSum += (gap - mean) * (gap - mean);
    figures.sdMs = single.size() > 1 ? std::sqrt(squaresSum / double(single.size() - 1)) / 1000 : 0;
    for (const PresentedSquare& square : squares) {
        const double latency
            = square.onset >= square.requested ? double(square.onset - square.requested) : 0;
        figures.latencyMs += latency / 1000 / double(squares.size());
        figures.maxLatencyMs = std::max(figures.maxLatencyMs, latency / 1000);
    }
    return figures;
}
