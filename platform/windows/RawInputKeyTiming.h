/*
 * Fits a shared RawKeyboard to the KeyTiming interface, so that a press gets its noted arrival as
 * its moment.
 */
#pragma once

#include "desktop/KeyTiming.h"

#include <memory>

class RawKeyboard;

// Key presses timed from their raw input's arrival (see RawKeyboard).
class RawInputKeyTiming : public KeyTiming
{
public:
    explicit RawInputKeyTiming(std::shared_ptr<RawKeyboard> keyboard);

    // Never later than `now`: an arrival of 1200 with `now` 1000 gives 1000, and no arrival gives
    // `now`.
    Moment keyMoment(const QKeyEvent& event, quint64 now) override;
    TimingWay way() const override { return { QStringLiteral("Raw Input"), true }; }
    bool notedOnArrival() const override { return true; }
    void passBegins(quint64 now) override;

private:
    std::shared_ptr<RawKeyboard> m_keyboard;
};
