#pragma once

#include "x11/X11Presentation.h"

// Squares presented through the Present extension: each goes to the screen as a pixmap the
// server copies at the start of the next display frame, and the server says when that frame
// began (its `ust`, in microseconds of the monotonic clock). That moment, not the server's
// answer, is when the square is on the screen: a monitor shows what the server has drawn only
// from the frame after.
class X11FramePresentation : public X11Presentation
{
public:
    // The way on `display`'s server, if it offers Present; else nothing.
    static std::unique_ptr<X11FramePresentation> make(
        std::shared_ptr<DirectDisplay> display, const PixelFormat& format);

    X11FramePresentation(
        std::shared_ptr<DirectDisplay> display, const PixelFormat& format, quint8 present);

protected:
    std::optional<quint64> put(const QRect& area) override;
    TimingWay way() const override { return { QStringLiteral("X11 Present: czas klatki"), true }; }
    const char* name() const override { return "frame"; }

private:
    std::optional<quint64> completion(quint32 serial);

    quint8 m_present; // the Present extension's major opcode
    quint32 m_serial = 0;
};
