/*
 * Paints a one-pixel line across the top; the remaining height stays unpainted.
 */
#include "TopLineBevel.h"

#include <QPainter>

void TopLineBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, palette().color(QPalette::Dark));
}
