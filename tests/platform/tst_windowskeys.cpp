// Key codes as Windows delivers a key: Qt's key, the scan code of the key message (with its
// extended-key flag 0x100) and the message's virtual-key code.

#include "desktop/KeyMapper.h"

#include <QKeyEvent>
#include <QTest>

// Each row describes one key press in the terms of a QKeyEvent, and map() expects virtualKeyCode
// to turn it into one code. The rows fall into three groups: main-block keys decided by scan code,
// other keys by the native code, and events without native data by Qt's key and the keypad
// modifier.
class TestWindowsKeys : public QObject
{
    Q_OBJECT
private slots:
    void map_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<quint32>("nativeKey");
        QTest::addColumn<int>("code");

        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        // The main block goes by the physical key, whatever the layout's own code says.
        QTest::newRow("physical Q on AZERTY")
            << int(Qt::Key_A) << none << 0x10u << quint32('A') << int('Q');
        // Scan code 0x1E gives 'A' although both Qt's key and the native code say Q.
        QTest::newRow("physical A on AZERTY")
            << int(Qt::Key_Q) << none << 0x1Eu << quint32('Q') << int('A');
        QTest::newRow("physical Z on QWERTZ")
            << int(Qt::Key_Y) << none << 0x2Cu << quint32('Y') << int('Z');
        QTest::newRow("physical F") << int(Qt::Key_F) << none << 0x21u << quint32('F') << int('F');
        QTest::newRow("physical I") << int(Qt::Key_I) << none << 0x17u << quint32('I') << int('I');
        QTest::newRow("physical L") << int(Qt::Key_L) << none << 0x26u << quint32('L') << int('L');
        // This row and the next share scan code 0x27 but bring different native codes, 0xBA and
        // 0xC0; both must come out as 0xBA.
        QTest::newRow("right of L, Polish layout")
            << int(Qt::Key_Semicolon) << none << 0x27u << 0xBAu << 0xBA;
        QTest::newRow("right of L, German layout")
            << int(Qt::Key_Odiaeresis) << none << 0x27u << 0xC0u << 0xBA;
        // Native code 0xBA again, yet the result is 0xDB, because scan code 0x1A is another
        // physical key. Going by the native code here would confuse it with the key right of L.
        QTest::newRow("right of P, German layout")
            << int(Qt::Key_Udiaeresis) << none << 0x1Au << 0xBAu << 0xDB;
        // Qt reports an ampersand, so the digit cannot come from Qt's key; scan code 0x02 gives
        // 49, the code of '1'.
        QTest::newRow("main-row 1 on AZERTY")
            << int(Qt::Key_Ampersand) << none << 0x02u << quint32('1') << 49;
        QTest::newRow("main-row 0") << int(Qt::Key_0) << none << 0x0Bu << quint32('0') << 48;
        QTest::newRow("space") << int(Qt::Key_Space) << none << 0x39u << 0x20u << 32;
        // Elsewhere Windows's own code counts.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 0x01u << 27u << 27;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << 0x1Cu << 13u << 13;
        QTest::newRow("left Shift") << int(Qt::Key_Shift) << none << 0x2Au << 16u << 16;
        // 0x11D is scan code 0x1D with the extended flag 0x100 added.
        QTest::newRow("right Ctrl, extended")
            << int(Qt::Key_Control) << none << 0x11Du << 17u << 17;
        QTest::newRow("arrow up, extended") << int(Qt::Key_Up) << none << 0x148u << 38u << 38;
        QTest::newRow("Windows key") << int(Qt::Key_Meta) << none << 0x15Bu << 91u << 91;
        QTest::newRow("key left of Z, German layout")
            << int(Qt::Key_Less) << none << 0x56u << 0xE2u << 0xE2;
        // Scan code 0x4F is the same in this row and the next, so it cannot settle the result: the
        // native code does, 97 with Num Lock on and 35 with it off.
        QTest::newRow("keypad 1, Num Lock on") << int(Qt::Key_1) << keypad << 0x4Fu << 97u << 97;
        QTest::newRow("keypad End, Num Lock off")
            << int(Qt::Key_End) << keypad << 0x4Fu << 35u << 35;
        // Without its flag 0x100 this would be scan code 0x35, a main-block key, so the flag has
        // to be respected before the physical-key rule is applied.
        QTest::newRow("keypad slash, extended")
            << int(Qt::Key_Slash) << keypad << 0x135u << 111u << 111;
        // Without native data (the offscreen platform of the tests) Qt's key decides.
        QTest::newRow("no native data: letter") << int(Qt::Key_Q) << none << 0u << 0u << int('Q');
        QTest::newRow("no native data: right of L")
            << int(Qt::Key_Semicolon) << none << 0u << 0u << 0xBA;
        // The keypad modifier makes the difference here: 99 is the keypad's 3, while the main-row
        // digit would be 51.
        QTest::newRow("no native data: keypad 3") << int(Qt::Key_3) << keypad << 0u << 0u << 99;
    }
    void map()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(quint32, nativeKey);
        QFETCH(int, code);
        // The last argument is the native modifiers, left at 0. No text is given either, so the
        // result has to come from the key, the modifiers and the two native codes.
        const QKeyEvent event(
            QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, nativeKey, 0);
        QCOMPARE(int(virtualKeyCode(event)), code);
    }
};

QTEST_APPLESS_MAIN(TestWindowsKeys)
#include "tst_windowskeys.moc"
