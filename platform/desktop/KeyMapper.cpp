#include "desktop/KeyMapper.h"

#include "desktop/NativeKey.h"

#include <QKeyEvent>
#include <array>

namespace {

// The main block by physical position, in PC scan codes (set 1): the same keys whatever the
// layout prints on them.
quint16 fromPosition(quint32 scanCode)
{
    static constexpr char digitRow[] = "1234567890"; // scan codes 2..11
    static constexpr char topRow[] = "QWERTYUIOP"; // 16..25
    static constexpr char homeRow[] = "ASDFGHJKL"; // 30..38
    static constexpr char bottomRow[] = "ZXCVBNM"; // 44..50
    struct Span
    {
        quint32 first;
        const char* keys;
        quint32 count;
    };
    static constexpr std::array<Span, 4> rows { {
        { 2, digitRow, 10 },
        { 16, topRow, 10 },
        { 30, homeRow, 9 },
        { 44, bottomRow, 7 },
    } };
    for (const Span& row : rows) {
        if (scanCode >= row.first && scanCode < row.first + row.count)
            return static_cast<quint16>(row.keys[scanCode - row.first]);
    }
    switch (scanCode) {
    case 12:
        return 0xBD; // minus
    case 13:
        return 0xBB; // equals
    case 26:
        return VirtualKey::LeftBracket;
    case 27:
        return 0xDD; // right bracket
    case 39:
        return VirtualKey::Semicolon;
    case 40:
        return 0xDE; // apostrophe
    case 41:
        return 0xC0; // grave accent
    case 43:
        return 0xDC; // backslash
    case 51:
        return 0xBC; // comma
    case 52:
        return 0xBE; // full stop
    case 53:
        return 0xBF; // slash
    case 57:
        return VirtualKey::Space;
    default:
        return 0;
    }
}

quint16 fromQtKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<quint16>(key); // Qt uses the ASCII capitals, as Windows does
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<quint16>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<quint16>(112 + (key - Qt::Key_F1));

    switch (key) {
    case Qt::Key_Escape:
        return VirtualKey::Escape;
    case Qt::Key_Space:
        return VirtualKey::Space;
    case Qt::Key_Shift:
        return VirtualKey::Shift;
    case Qt::Key_Control:
        return VirtualKey::Control;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // Shifted digits of a US keyboard still name their digit key.
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VirtualKey::Semicolon;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VirtualKey::LeftBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    default:
        return VirtualKey::Unknown;
    }
}

quint16 fromKeypad(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<quint16>(VirtualKey::Numpad0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

quint16 virtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (const quint16 code = fromKeypad(key))
            return code;
        return fromQtKey(key); // keypad with Num Lock off: Home, arrows, Enter ...
    }
    const NativeKey native = nativeKey(event);
    if (const quint16 code = fromPosition(native.position))
        return code;
    // Outside the main block the system's own code, where it has one, is the code.
    if (native.virtualKey)
        return native.virtualKey;
    return fromQtKey(key);
}
