/*
 * Walks the timing sources in order with an index that only moves forward, then picks the tick
 * count that fits the onset found. onset() alone moves the index; current() and refused() derive
 * their answers from it.
 */
#include "timing/OnsetChain.h"

#include <utility>

QString onsetMethodName(OnsetMethod method)
{
    switch (method) {
    case OnsetMethod::FrameStatistics:
        return QStringLiteral("frame statistics");
    case OnsetMethod::CompositionTiming:
        return QStringLiteral("composition timing");
    case OnsetMethod::VerticalBlank:
        return QStringLiteral("vertical blank");
    case OnsetMethod::AfterPresent:
        break;
    }
    return QStringLiteral("after present");
}

OnsetChain::OnsetChain(std::vector<Source> sources)
    : m_sources(std::move(sources))
{ }

OnsetChain::Onset OnsetChain::onset(quint64 lastResort, const std::function<bool()>& deadlinePassed,
    const std::function<void()>& pause)
{
    const Onset afterPresent { lastResort, OnsetMethod::AfterPresent };
    // Once every source has refused, the body is skipped and each later present gets `lastResort`
    // at once.
    while (m_current < m_sources.size()) {
        const Source& source = m_sources[m_current];
        const OnsetReading reading = source.read();
        switch (reading.kind) {
        case OnsetReading::Shown:
            return { reading.moment, source.method };
        case OnsetReading::NotYet:
            // Checked only after a look, so a source is read at least once even when the deadline
            // has already passed.
            if (deadlinePassed())
                return afterPresent;
            pause();
            break;
        case OnsetReading::Unusable:
            return afterPresent;
        case OnsetReading::Refused:
            ++m_current;
            break;
        }
    }
    return afterPresent;
}

OnsetMethod OnsetChain::current() const
{
    return m_current < m_sources.size() ? m_sources[m_current].method : OnsetMethod::AfterPresent;
}

std::vector<OnsetMethod> OnsetChain::refused() const
{
    std::vector<OnsetMethod> methods;
    for (std::size_t i = 0; i < m_current && i < m_sources.size(); ++i)
        methods.push_back(m_sources[i].method);
    return methods;
}

std::optional<quint32> squareTick(const OnsetChain::Onset& onset, const PresentTicks& ticks)
{
    // The method is tested first because an estimated moment can lie inside the call. With called
    // 1000 and returned 5000, a Shown onset of 3000 takes tickCalled, an AfterPresent one of 3000
    // tickReturned, and a Shown one of 900 nothing.
    if (onset.method == OnsetMethod::AfterPresent || onset.moment >= ticks.returned)
        return ticks.tickReturned;
    if (onset.moment >= ticks.called)
        return ticks.tickCalled;
    return std::nullopt;
}
