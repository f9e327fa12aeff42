#pragma once

#include <QtGlobal>

// The moment a presented frame reached the screen, from one look at a source of display timing
// on Windows, apart from any system call: the caller reads the source and turns its QPC times
// into microseconds of the monotonic clock; here its counts are matched to the present and its
// figures checked. A source reports the last thing it showed, not our frame: a count tells
// whether that was ours, and the refresh period turns a later sample back into our frame's
// moment (with no period known, 0, only a sample taken as our frame went up times it). Figures
// that cannot be ours (a moment before the present, one not yet come, an implausible jump) are
// refused rather than trusted: a wrong onset would shift the reaction time silently, where the
// caller's fallback is known to be coarse.

// What one look at a source of display timing told about the frame holding a present.
struct OnsetReading
{
    enum Kind {
        Shown, // on the screen from `moment`
        NotYet, // the source has not shown it yet: look again
        Unusable, // its figures make no sense (a jump, another clock): not this time
        Refused, // the source does not work on this machine (the call failed)
    } kind;
    quint64 moment = 0;
};

// DXGI's frame statistics (IDXGISwapChain::GetFrameStatistics), its QPC time already in µs.
struct FrameStatistics
{
    quint32 presentCount; // presents shown so far
    quint32 presentRefreshCount; // the display's vblank count when the last of them was shown
    quint32 syncRefreshCount; // the vblank count at the sample
    quint64 syncMoment; // the moment of that vblank
};

// The reading for present number `present` (GetLastPresentCount() after it), presented at
// `presentedAt` (the moment Present() was called), looked at `now`; `period`: the refresh period.
OnsetReading onsetFromStatistics(quint32 present, quint64 presentedAt, const FrameStatistics& stats,
    quint64 period, quint64 now);

// The desktop compositor's timing (DwmGetCompositionTimingInfo), QPC times already in µs.
struct CompositionTiming
{
    quint64 frame; // cFrame: the compositor's frames composed so far
    quint64 frameDisplayed; // cFrameDisplayed: the last frame on the screen
    quint64 displayedMoment; // qpcFrameDisplayed: when it went on the screen
};

// The reading for a present made at `presentedAt` after the compositor had composed
// `frameBefore` frames (`frame` read just before Present()), looked at `now`.
OnsetReading onsetFromComposition(
    quint64 frameBefore, quint64 presentedAt, const CompositionTiming& timing, quint64 now);
