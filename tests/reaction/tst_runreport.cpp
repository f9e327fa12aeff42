/*
 * Checks the calculations behind the reaction tests: extremes and means of reaction times, the
 * text of the results, where the squares appear on a screen, and which keys answer them. Times go
 * in as seconds in doubles, while means come out as whole milliseconds. Layout and keyboard meet
 * in the stimulus place, whose key set is searched for the code made from a key event. Each test
 * passes plain values in and compares what comes back, so no window is needed and the order of the
 * tests does not matter.
 */
#include "RunReport.h"
#include "StimulusLayout.h"
#include "desktop/KeyMapper.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// Rows are written in whole milliseconds and converted here. Dividing by 1000.0 keeps the
// fraction, and most results, such as 0.312, have no exact binary form, which the means have to
// cope with.
QList<double> seconds(std::initializer_list<int> milliseconds)
{
    QList<double> times;
    for (int ms : milliseconds)
        times << ms / 1000.0;
    return times;
}

} // namespace

class TestRunReport : public QObject
{
    Q_OBJECT
private slots:
    void minMedianMax_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("middle");
        QTest::newRow("one value") << QList<double> { 7 } << 7.0 << 7.0 << 7.0;
        QTest::newRow("odd count gives the median")
            << QList<double> { 3, 1, 2 } << 3.0 << 1.0 << 2.0;
        // Sorted, the values are 1, 2, 3, 4. The result is 2, an element of the list, and not the
        // average 2.5.
        QTest::newRow("even count gives the lower middle")
            << QList<double> { 4, 1, 3, 2 } << 4.0 << 1.0 << 2.0;
        QTest::newRow("equal values") << QList<double> { 5, 5, 5 } << 5.0 << 5.0 << 5.0;
        QTest::newRow("five ratios")
            << QList<double> { 1000.5, 999, 1001, 1000, 998 } << 1001.0 << 998.0 << 1000.0;
    }
    void minMedianMax()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, largest);
        QFETCH(double, smallest);
        QFETCH(double, middle);
        // The copy shows that the caller's list keeps its order, which matters where the values
        // are listed in the order they were measured.
        const QList<double> before = values;
        const Extremes e = MinMedianMax(values);
        QCOMPARE(e.largest, largest);
        QCOMPARE(e.smallest, smallest);
        QCOMPARE(e.middle, middle);
        QCOMPARE(values, before);
    }

    void means_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<qint64>("mean");
        QTest::addColumn<qint64>("trimmed");
        // 1100 / 3 is 366.67 and is cut to 366. Without 300 and one of the two 400s a single 400
        // remains. The suffix ll matches the column type, since Qt Test requires a row's values to
        // have exactly the types of the columns.
        QTest::newRow("cut, not rounded") << seconds({ 300, 400, 400 }) << 366ll << 400ll;
        // All five give 1545 / 5 = 309; without 345 and 289 it is 911 / 3 = 303.67, cut to 303.
        QTest::newRow("1545 ms in five") << seconds({ 345, 289, 312, 301, 298 }) << 309ll << 303ll;
        QTest::newRow("whole seconds and zero") << seconds({ 1000, 1234, 0 }) << 744ll << 1000ll;
        QTest::newRow("all equal") << seconds({ 250, 250, 250, 250 }) << 250ll << 250ll;
        // Just one 100 and one 500 are dropped, leaving 600 / 2 = 300. Dropping all values equal
        // to an extreme would leave none to average.
        QTest::newRow("one extreme of each left out")
            << seconds({ 100, 100, 500, 500 }) << 300ll << 300ll;
        // The sums are 46 / 7 = 6.57 and, without 1 and 13, 32 / 5 = 6.4; both are cut to 6.
        QTest::newRow("times that are not exact in binary")
            << seconds({ 1, 2, 3, 7, 9, 11, 13 }) << 6ll << 6ll;
    }
    void means()
    {
        QFETCH(QList<double>, times);
        QFETCH(qint64, mean);
        QFETCH(qint64, trimmed);
        const RunMeans m = runMeans(times);
        QCOMPARE(m.meanMs, mean);
        QCOMPARE(m.trimmedMeanMs, trimmed);
    }

    void report_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("lines");

        // The brackets work as for intervals: <min,max> includes the extremes, 862 / 3 = 287 ms,
        // and (min,max) leaves them out, which keeps only 300 ms. Times are printed in seconds
        // without trailing zeros, so 300 ms reads 0,3.
        const QStringList simpleComma { "REAKCJA PROSTA - wyniki", "", "Sygnałów: (3)", "",
            "Kolejne czasy:", "1 >0,25", "2 >0,312", "3 >0,3", "", "Średnia <min,max> 0,287", "",
            "Średnia (min,max) 0,3" };
        QTest::newRow("simple, comma") << int(ReactionKind::Simple) << seconds({ 250, 312, 300 })
                                       << 0 << QChar(u',') << simpleComma;

        QStringList simplePoint = simpleComma;
        // The patterns include the 0 before the comma, so the commas inside "<min,max>" and
        // "(min,max)" stay as they are.
        simplePoint.replaceInStrings(QStringLiteral(">0,"), QStringLiteral(">0."));
        simplePoint.replaceInStrings(QStringLiteral("> 0,"), QStringLiteral("> 0."));
        simplePoint.replaceInStrings(QStringLiteral(" 0,"), QStringLiteral(" 0."));
        QTest::newRow("simple, point") << int(ReactionKind::Simple) << seconds({ 250, 312, 300 })
                                       << 0 << QChar(u'.') << simplePoint;

        QStringList complex = simpleComma;
        complex[0] = QStringLiteral("REAKCJA ZŁOŻONA - wyniki");
        complex << ""
                << "Błędów 2";
        QTest::newRow("complex with two wrong keys")
            << int(ReactionKind::Complex) << seconds({ 250, 312, 300 }) << 2 << QChar(u',')
            << complex;

        // Whole seconds are printed with no separator at all, as in "1" and "0". The mean is 2234
        // / 3, cut to 744 ms, and the middle value 1000 ms gives "1".
        QTest::newRow("whole seconds and zero")
            << int(ReactionKind::Simple) << seconds({ 1000, 1234, 0 }) << 0 << QChar(u',')
            << QStringList { "REAKCJA PROSTA - wyniki", "", "Sygnałów: (3)", "",
                   "Kolejne czasy:", "1 >1", "2 >1,234", "3 >0", "", "Średnia <min,max> 0,744", "",
                   "Średnia (min,max) 1" };
    }
    void report()
    {
        QFETCH(int, kind);
        QFETCH(QList<double>, times);
        QFETCH(int, errors);
        QFETCH(QChar, separator);
        QFETCH(QStringList, lines);
        const QString text = runReportText(ReactionKind(kind), times, errors, separator);
        // The lines are separated by a carriage return alone. A line feed would otherwise stay
        // attached to the pieces after the split.
        QVERIFY(!text.contains(u'\n'));
        QCOMPARE(text.split(u'\r'), lines);
    }

    void complexPlaces_data()
    {
        // The codes are laid out like a numeric keypad, with 1 at the bottom left and 9 at the top
        // right. The column decides the key group: left, space or right.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("code");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QByteArray>("keys");
        const QSize fullHd(1920, 1080);
        QTest::newRow("1 bottom left") << fullHd << 1 << QPoint(240, 924) << KeyGroup::Left;
        QTest::newRow("2 bottom middle") << fullHd << 2 << QPoint(960, 924) << KeyGroup::Space;
        QTest::newRow("3 bottom right") << fullHd << 3 << QPoint(1680, 924) << KeyGroup::Right;
        QTest::newRow("4 middle left") << fullHd << 4 << QPoint(240, 540) << KeyGroup::Left;
        QTest::newRow("5 centre") << fullHd << 5 << QPoint(960, 540) << KeyGroup::Space;
        QTest::newRow("6 middle right") << fullHd << 6 << QPoint(1680, 540) << KeyGroup::Right;
        QTest::newRow("7 top left") << fullHd << 7 << QPoint(240, 154) << KeyGroup::Left;
        QTest::newRow("8 top middle") << fullHd << 8 << QPoint(960, 154) << KeyGroup::Space;
        QTest::newRow("9 top right") << fullHd << 9 << QPoint(1680, 154) << KeyGroup::Right;
        // The right column is at seven eighths of the width, with the division first: 1366 / 8 is
        // 170, times 7 gives 1190. Multiplying first would give 1195. The rows do the same with
        // sevenths of the height, so 1080 / 7 = 154 and 6 * 154 = 924.
        QTest::newRow("1366 wide: division before multiplication")
            << QSize(1366, 768) << 6 << QPoint(1190, 384) << KeyGroup::Right;
        QTest::newRow("1280x1024 top right")
            << QSize(1280, 1024) << 9 << QPoint(1120, 146) << KeyGroup::Right;
        QTest::newRow("1280x1024 bottom left")
            << QSize(1280, 1024) << 1 << QPoint(160, 876) << KeyGroup::Left;
        QTest::newRow("1600x900 middle right")
            << QSize(1600, 900) << 6 << QPoint(1400, 450) << KeyGroup::Right;
    }
    void complexPlaces()
    {
        QFETCH(QSize, screen);
        QFETCH(int, code);
        QFETCH(QPoint, centre);
        QFETCH(QByteArray, keys);
        const std::optional<StimulusPlace> place = complexStimulusPlace(code, screen);
        // The result is optional and must be checked before it is read below.
        QVERIFY(place);
        QCOMPARE(QPoint(place->x, place->y), centre);
        QCOMPARE(place->keySet, keys);
    }

    void codesOutsideNameNoPlace()
    {
        // Codes just outside 1 to 9, a negative one and the largest int must give an empty result
        // instead of a place.
        for (int code : { 0, 10, -1, 2147483647 })
            QVERIFY(!complexStimulusPlace(code, QSize(1024, 768)));
    }

    // The simple reaction's square in the middle: its centre, and the pixels it covers.
    void simpleSquare_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QRect>("square");
        // Half the side is a tenth of the height, 768 / 10 = 76, so the square starts at 512 - 76
        // = 436. The corners of a QRect are both inclusive, hence 587 and not 588 for a side of
        // 152.
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(512, 384)
                                  << QRect(QPoint(436, 308), QPoint(587, 459));
        QTest::newRow("1920x1080")
            << QSize(1920, 1080) << QPoint(960, 540) << QRect(QPoint(852, 432), QPoint(1067, 647));
        QTest::newRow("1280x1024")
            << QSize(1280, 1024) << QPoint(640, 512) << QRect(QPoint(538, 410), QPoint(741, 613));
        QTest::newRow("1366x768") << QSize(1366, 768) << QPoint(683, 384)
                                  << QRect(QPoint(607, 308), QPoint(758, 459));
        // Both divisions drop the remainder: the centre is at 901 / 2 = 450 and the half side is
        // 901 / 10 = 90.
        QTest::newRow("odd height")
            << QSize(1600, 901) << QPoint(800, 450) << QRect(QPoint(710, 360), QPoint(889, 539));
    }
    void simpleSquare()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, centre);
        QFETCH(QRect, square);
        QCOMPARE(QPoint(simpleStimulusX(screen), simpleStimulusY(screen)), centre);
        QCOMPARE(stimulusSquare(centre.x(), centre.y(), stimulusHalf(screen)), square);
    }

    // A key event answers a square when its virtual-key code is in the place's key group.
    void keyAnswersPlace_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode"); // PC scan code, 0 for none
        QTest::addColumn<bool>("answers");
        const int none = Qt::NoModifier;
        QTest::newRow("left: F") << 4 << int(Qt::Key_F) << none << 0u << true;
        QTest::newRow("left: shifted R")
            << 7 << int(Qt::Key_R) << int(Qt::ShiftModifier) << 0u << true;
        QTest::newRow("left: G is wrong") << 1 << int(Qt::Key_G) << none << 0u << false;
        // Qt reports Key_Q here, while scan code 30 stands for the position where a US keyboard
        // has A.
        QTest::newRow("left: physical A on AZERTY") << 1 << int(Qt::Key_Q) << none << 30u << true;
        QTest::newRow("middle: space") << 8 << int(Qt::Key_Space) << none << 0u << true;
        QTest::newRow("middle: digit is wrong") << 2 << int(Qt::Key_5) << none << 0u << false;
        QTest::newRow("right: L") << 3 << int(Qt::Key_L) << none << 0u << true;
        QTest::newRow("right: left bracket") << 6 << int(Qt::Key_BracketLeft) << none << 0u << true;
        QTest::newRow("right: key right of P, German layout")
            << 9 << int(Qt::Key_Udiaeresis) << none << 26u << true;
        QTest::newRow("right: keypad 6 is wrong")
            << 6 << int(Qt::Key_6) << int(Qt::KeypadModifier) << 0u << false;
        QTest::newRow("right: Ctrl is wrong") << 9 << int(Qt::Key_Control) << none << 0u << false;
        QTest::newRow("right: Shift is wrong") << 9 << int(Qt::Key_Shift) << none << 0u << false;
    }
    void keyAnswersPlace()
    {
        QFETCH(int, code);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(bool, answers);
        // The window systems hand over the physical key in their own numbering: Windows the
        // scan code itself, X11 and Wayland the xkb keycode (the Linux input code + 8).
#ifdef Q_OS_WIN
        const quint32 native = scanCode;
#else
        // 0 means that no scan code is known and must stay 0; adding 8 would turn it into a
        // keycode.
        const quint32 native = scanCode ? scanCode + 8 : 0;
#endif
        const QKeyEvent event(
            QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), native, 0, 0);
        const std::optional<StimulusPlace> place = complexStimulusPlace(code, QSize(1024, 768));
        QVERIFY(place);
        // The key set is a byte array, so the code is reduced to its low byte and compared as a
        // char. Codes above 0x7F become negative where char is signed, but the stored bytes do so
        // in the same way.
        QCOMPARE(place->keySet.contains(char(virtualKeyCode(event) & 0xFF)), answers);
    }

    void rightGroupHoldsPunctuationCodes()
    {
        // The size counts bytes: a code above 0x7F stored as UTF-8 text would take two and raise
        // it above 8.
        QCOMPARE(KeyGroup::Right.size(), 8);
        QVERIFY(KeyGroup::Right.contains(char(0xBA)));
        QVERIFY(KeyGroup::Right.contains(char(0xDB)));
    }
};

// No GUI application is created; the key events here are only built as values and never sent to a
// window.
QTEST_GUILESS_MAIN(TestRunReport)
#include "tst_runreport.moc"
