/*
 * Checks the translation of a Qt key event into a numeric virtual key code. Each row gives the Qt
 * key, the modifiers and the native scan code that go into a hand-built event, and the code
 * expected back. The rows fall in two groups: with scan code 0 the Qt key and the keypad modifier
 * settle the result, and with a scan code the physical position does, falling back to the Qt key
 * where the position is not known.
 */
#include "desktop/KeyMapper.h"

#include <QKeyEvent>
#include <QTest>

class TestKeyMapper : public QObject
{
    Q_OBJECT
private slots:
    void map_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("code");

        // The columns are declared as int and a row's values must have exactly the column's type,
        // so the modifiers are turned into int here.
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        // Without a scan code (offscreen platform) the Qt key decides.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 0u << 27;
        QTest::newRow("letter") << int(Qt::Key_Q) << none << 0u << int('Q');
        QTest::newRow("shifted letter")
            << int(Qt::Key_Q) << int(Qt::ShiftModifier) << 0u << int('Q');
        QTest::newRow("digit") << int(Qt::Key_1) << none << 0u << 49;
        // With Shift held Qt reports the character, here an exclamation mark, so it has to lead
        // back to the digit's own code, 49.
        QTest::newRow("shifted digit 1") << int(Qt::Key_Exclam) << none << 0u << 49;
        QTest::newRow("space") << int(Qt::Key_Space) << none << 0u << 32;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << none << 0u << 16;
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << none << 0u << 17;
        QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << none << 0u << 0xBA;
        QTest::newRow("left bracket") << int(Qt::Key_BracketLeft) << none << 0u << 0xDB;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 0u << 112;
        // The keypad modifier moves digits to a range of their own: 96 plus the digit, so 0 gives
        // 96 and 3 gives 99, where the main row's 1 gives 49.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 0u << 96;
        QTest::newRow("keypad 3") << int(Qt::Key_3) << keypad << 0u << 99;
        // The modifier alone does not make a keypad digit: Home keeps its navigation code 36.
        QTest::newRow("keypad Home (Num Lock off)") << int(Qt::Key_Home) << keypad << 0u << 36;
        // With an X keycode the physical key decides, whatever the layout says.
        QTest::newRow("physical Q on AZERTY") << int(Qt::Key_A) << none << 24u << int('Q');
        QTest::newRow("physical A") << int(Qt::Key_Q) << none << 38u << int('A');
        QTest::newRow("physical F") << int(Qt::Key_F) << none << 41u << int('F');
        QTest::newRow("physical I") << int(Qt::Key_I) << none << 31u << int('I');
        QTest::newRow("physical L") << int(Qt::Key_L) << none << 46u << int('L');
        // The same code as the semicolon row without a scan code, so both routes must agree on
        // this key.
        QTest::newRow("right of L, Polish layout") << int(Qt::Key_Semicolon) << none << 47u << 0xBA;
        // The Qt key is a letter with an umlaut, yet the position gives 0xDB, as the left bracket
        // does above.
        QTest::newRow("right of P, German layout")
            << int(Qt::Key_Udiaeresis) << none << 34u << 0xDB;
        QTest::newRow("physical space") << int(Qt::Key_Space) << none << 65u << 32;
        QTest::newRow("main-row 1 on AZERTY") << int(Qt::Key_Ampersand) << none << 10u << 49;
        QTest::newRow("keypad 1 with keycode") << int(Qt::Key_1) << keypad << 87u << 97;
        // The fallback: keycode 9 yields nothing by position, so Key_Escape decides and gives 27.
        QTest::newRow("Esc keycode not in table") << int(Qt::Key_Escape) << none << 9u << 27;
    }
    void map()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(int, code);
        // The two zeros are the native virtual key and native modifiers; only the scan code
        // carries native information.
        const QKeyEvent event(
            QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0);
        QCOMPARE(int(virtualKeyCode(event)), code);
    }
};

QTEST_APPLESS_MAIN(TestKeyMapper)
#include "tst_keymapper.moc"
