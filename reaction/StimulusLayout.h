#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <optional>

// Where the squares of the reaction runs stand, from the screen's size in its own pixels (see
// nativeScreenSize). All divisions are whole-number divisions; multiplications come after them.

// Half the side of every square.
inline int stimulusHalf(QSize screen)
{
    return screen.height() / 10;
}

// The square of the simple reaction, in the middle of the screen.
inline int simpleStimulusX(QSize screen)
{
    return screen.width() / 2;
}
inline int simpleStimulusY(QSize screen)
{
    return screen.height() / 2;
}

// The pixels of the square around (x, y): the right and bottom edges are exclusive, so the
// square is 2 * half pixels wide and high.
inline QRect stimulusSquare(int x, int y, int half)
{
    return { QPoint(x - half, y - half), QPoint(x + half - 1, y + half - 1) };
}

// The keys that answer a square, as virtual-key codes.
namespace KeyGroup {
inline const QByteArray Left = QByteArrayLiteral("QAWSEDRF");
inline const QByteArray Space = QByteArrayLiteral(" ");
inline const QByteArray Right = QByteArrayLiteral("IJOKPL\xBA\xDB");
} // namespace KeyGroup

struct StimulusPlace
{
    int x;
    int y;
    QByteArray keySet;
};

// One of nine places laid out like a numeric keypad (7 8 9 on top, 1 2 3 at the bottom).
// A code outside 1 to 9 names no place.
std::optional<StimulusPlace> complexStimulusPlace(int code, QSize screen);
