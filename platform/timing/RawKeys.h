#pragma once

#include <QtGlobal>
#include <optional>
#include <set>

// Raw keyboard records (Windows raw input) as the key events Qt hands over later see them, so
// that a press noted on arrival is matched to its event by the key's code.
//
// Qt on Windows gives a key event's nativeScanCode() as the scan code with bit 0x100 set for an
// extended (E0-prefixed) key. This is the same code from a raw-input record (RAWKEYBOARD's
// MakeCode and Flags). Nothing for a record that is no key of its own: a keyboard overrun, a key
// without a scan code (MakeCode 0), and the E1-prefixed first half of Pause, whose code would
// otherwise read as left Ctrl's.
std::optional<quint32> rawKeyCode(quint16 makeCode, quint16 flags);

// The keys held down, from the raw records in order: which record is a new press. The keyboard
// repeats a held key as further makes of it; a break releases it. Neither is a press.
class HeldKeys
{
public:
    // `isBreak`: the record releases the key. True for a new press.
    bool press(quint32 keycode, bool isBreak);

private:
    std::set<quint32> m_down;
};
