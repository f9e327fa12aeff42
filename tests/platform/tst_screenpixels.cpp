// An area of the test screen, laid out in the screen's own pixels, is painted by Qt in logical
// pixels at the screen's scale: the logical area must cover exactly the same screen pixels.

#include "desktop/ScreenPixels.h"

#include <QTest>

class TestScreenPixels : public QObject
{
    Q_OBJECT
private slots:
    void logicalAreaCoversTheSamePixels_data()
    {
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<qreal>("scale");
        // The simple reaction's square on 1280x1024 and a corner square on 1920x1080.
        for (const qreal scale : { 1.0, 1.25, 1.5, 1.75, 2.0 }) {
            QTest::addRow("centre at %.2f", scale) << QRect(538, 410, 204, 204) << scale;
            QTest::addRow("corner at %.2f", scale) << QRect(1620, 864, 216, 216) << scale;
        }
    }
    void logicalAreaCoversTheSamePixels()
    {
        QFETCH(QRect, pixels);
        QFETCH(qreal, scale);
        const QRectF logical = toLogical(pixels, scale);
        const QRectF back(logical.topLeft() * scale, logical.size() * scale);
        QCOMPARE(back.toRect(), pixels);
    }
};

QTEST_APPLESS_MAIN(TestScreenPixels)
#include "tst_screenpixels.moc"
