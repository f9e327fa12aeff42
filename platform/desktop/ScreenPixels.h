#pragma once

#include <QRectF>
#include <QSize>
#include <optional>

class QScreen;

// The size of `screen` in its own pixels, as the window system has it: what a square of the
// test screen is laid out in. Not the logical size times the scale: Qt rounds the logical size
// to whole logical pixels, so at 150 % and 175 % that product misses the screen by a pixel or
// more (1280x1024 at 175 % gives 1279 wide).
QSize nativeScreenSize(const QScreen& screen);

// The test screen is laid out in the screen's own pixels, not in the logical ones of a scaled
// desktop: the squares' places and sizes and the text's height are those of the screen the
// examinee looks at. These convert them for Qt's painting, at the primary screen's scale.

// `pixels` of the screen as the nearest whole logical pixels (a font's pixel size).
int logicalPixels(int pixels);

// An area in the screen's pixels as the logical area Qt paints, at `scale` (the screen's device
// pixel ratio) or else at the primary screen's.
QRectF toLogical(const QRect& pixels, std::optional<qreal> scale = std::nullopt);
