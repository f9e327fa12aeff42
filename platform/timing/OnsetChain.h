#pragma once

#include "timing/FrameOnset.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The ways a present's onset can be timed, best first.
enum class OnsetMethod { FrameStatistics, CompositionTiming, VerticalBlank, AfterPresent };
QString onsetMethodName(OnsetMethod method);

// The first way of timing a present's onset that works on this machine. Which one works is
// learnt from the machine itself, once: a source that refuses (its call fails) is dropped for
// good and the next one asked at once, so no present goes untimed. A source that merely has no
// answer this time (its figures not yet there by the deadline, or making no sense) keeps its
// place: the present is then timed by the caller's moment of the present call, the last resort
// that is always there, and the next present asks the same source again.
//
// The chain has no clock of its own: the deadline and the pause between looks are the caller's,
// so that the caller decides how a wait is spent and a test scripts it.
class OnsetChain
{
public:
    // One source per method, in the order above; a method without a source is absent. `read`
    // looks once. A vertical-blank source waits for the next vblank, so it times a present only
    // when asked right after it: the sources before it refuse at their first look (their call
    // fails), not after a wait.
    struct Source
    {
        OnsetMethod method;
        std::function<OnsetReading()> read;
    };
    explicit OnsetChain(std::vector<Source> sources);

    struct Onset
    {
        quint64 moment;
        OnsetMethod method;
    };
    // The onset of a present, looked at again, with `pause()` between the looks, until it is
    // shown or `deadlinePassed()`; `lastResort`: the moment taken when no method tells (the
    // caller's best guess from the present call itself).
    Onset onset(quint64 lastResort, const std::function<bool()>& deadlinePassed,
        const std::function<void()>& pause);

    // The method the next present is timed by.
    OnsetMethod current() const;
    // The methods this machine has refused so far, in their order.
    std::vector<OnsetMethod> refused() const;

private:
    std::vector<Source> m_sources;
    // The first source not refused so far.
    std::size_t m_current = 0;
};

// The system's tick count (whole milliseconds) read around a present call: just before the call
// and just as it returned, with the moments of the call and its return.
struct PresentTicks
{
    quint64 called;
    quint32 tickCalled;
    quint64 returned;
    quint32 tickReturned;
};

// The square's tick count for `onset`: a press the system stamped with an input time before it
// came before the square (see RawKeyPresses). The last one read no later than a frame-true
// onset; for an onset estimated from the call (after present), the one read as the call
// returned, since the picture went out somewhere within the call. Nothing for an onset before
// the call, which no reading precedes.
std::optional<quint32> squareTick(const OnsetChain::Onset& onset, const PresentTicks& ticks);
