// An area of the test screen, laid out in the screen's own pixels, is painted by Qt in logical
// pixels at the screen's scale: what Qt paints for the logical area must cover exactly the same
// screen pixels, none more and none fewer.

#include "desktop/ScreenPixels.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The screen's pixels Qt paints for `pixels`, as the test screen paints its square: the logical
// area filled on an image of the screen's own pixels at `scale`.
QImage paintedScreen(const QRect& pixels, qreal scale)
{
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    painter.fillRect(toLogical(pixels, scale), Qt::black);
    return screen;
}

// The screen's pixels painted black, as one rectangle; an empty one where they are not one.
QRect paintedArea(const QImage& screen)
{
    QRect area;
    qsizetype count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixel(x, y) == qRgb(0, 0, 0)) {
                area |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    return count == qsizetype(area.width()) * area.height() ? area : QRect();
}

} // namespace

class TestScreenPixels : public QObject
{
    Q_OBJECT
private slots:
    void paintedAreaIsTheSamePixels_data()
    {
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<qreal>("scale");
        // The simple reaction's square on 1280x1024 and a corner square on 1920x1080.
        for (const qreal scale : { 1.0, 1.25, 1.5, 1.75, 2.0 }) {
            QTest::addRow("centre at %.2f", scale) << QRect(538, 410, 204, 204) << scale;
            QTest::addRow("corner at %.2f", scale) << QRect(1620, 864, 216, 216) << scale;
        }
    }
    void paintedAreaIsTheSamePixels()
    {
        QFETCH(QRect, pixels);
        QFETCH(qreal, scale);
        QCOMPARE(paintedArea(paintedScreen(pixels, scale)), pixels);
    }
};

QTEST_GUILESS_MAIN(TestScreenPixels)
#include "tst_screenpixels.moc"
