#include "timing/FrameOnset.h"

namespace {

// A frame is looked for within a second of its present; counts further apart than that are of
// a source that restarted or jumped, not of a frame still on its way.
constexpr quint64 OneSecond = 1'000'000;

// The frame `frames` refreshes before the one the source sampled at `sampled`.
OnsetReading framesBefore(
    quint64 sampled, quint64 frames, quint64 period, quint64 presentedAt, quint64 now)
{
    // A sample not yet taken by `now` is on another clock; without a period no count of frames
    // can be turned into time.
    if (sampled > now || (frames > 0 && (period == 0 || frames > OneSecond / period)))
        return { OnsetReading::Unusable };
    const quint64 back = frames * period;
    // No frame goes on the screen before it was presented.
    if (back > sampled || sampled - back < presentedAt)
        return { OnsetReading::Unusable };
    return { OnsetReading::Shown, sampled - back };
}

} // namespace

OnsetReading onsetFromStatistics(
    quint32 present, quint64 presentedAt, const FrameStatistics& stats, quint64 period, quint64 now)
{
    // The counts wrap at 2^32: only their difference tells which came first.
    const auto shown = qint32(stats.presentCount - present);
    if (shown < 0)
        return { OnsetReading::NotYet };
    // The figures are those of the last present shown: once a later one is on the screen, when
    // ours went up is no longer told.
    if (shown > 0)
        return { OnsetReading::Unusable };
    // The sample's vblank cannot come before the one that showed the frame.
    const auto refreshes = qint32(stats.syncRefreshCount - stats.presentRefreshCount);
    if (refreshes < 0)
        return { OnsetReading::Unusable };
    return framesBefore(stats.syncMoment, quint64(refreshes), period, presentedAt, now);
}

OnsetReading onsetFromComposition(
    quint64 frameBefore, quint64 presentedAt, const CompositionTiming& timing, quint64 now)
{
    if (timing.frame == 0 && timing.frameDisplayed == 0 && timing.displayedMoment == 0)
        return { OnsetReading::Refused };
    // The present is taken up by the first frame composed after it. The compositor composes only
    // when something has changed, so a later frame on the screen says nothing of how many
    // refreshes passed since ours: only that frame itself times it.
    const quint64 ours = frameBefore + 1;
    if (timing.frameDisplayed < ours)
        return { OnsetReading::NotYet };
    if (timing.frameDisplayed > ours)
        return { OnsetReading::Unusable };
    return framesBefore(timing.displayedMoment, 0, 0, presentedAt, now);
}
