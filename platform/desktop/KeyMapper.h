#pragma once

#include <QtGlobal>

class QKeyEvent;

// Windows virtual-key codes that the programs compare.
namespace VirtualKey {
constexpr quint16 Escape = 27;
constexpr quint16 Space = 32;
constexpr quint16 Shift = 16;
constexpr quint16 Control = 17;
constexpr quint16 Digit0 = 48;
constexpr quint16 Numpad0 = 96;
constexpr quint16 Semicolon = 0xBA; // right of L on a US keyboard
constexpr quint16 LeftBracket = 0xDB; // right of P on a US keyboard
constexpr quint16 Unknown = 0xFF;
} // namespace VirtualKey

// The virtual-key code of a key press. Letters, digits and the punctuation keys come from the
// physical key (the X keycode, the Windows scan code) where the event carries one, so that the
// key groups stay under the same fingers on every layout; keypad digits are told by the keypad
// modifier. Other keys take Windows's own code where the system gives one, else Qt's key.
quint16 virtualKeyCode(const QKeyEvent& event);
