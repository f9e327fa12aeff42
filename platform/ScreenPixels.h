#pragma once

#include <QSize>

class QScreen;

// The size of `screen` in its own pixels, as the window system has it: what a square of the
// test screen is laid out in. Not the logical size times the scale: Qt rounds the logical size
// to whole logical pixels, so at 150 % and 175 % that product misses the screen by a pixel or
// more (1280x1024 at 175 % gives 1279 wide).
QSize nativeScreenSize(const QScreen& screen);
