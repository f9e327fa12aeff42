// Raw keyboard records turned into the codes Qt's key events carry on Windows, and the new
// presses told from a held key's repeats.

#include "timing/RawKeys.h"

#include <QTest>

namespace {

constexpr quint16 Break = 1;
constexpr quint16 E0 = 2;
constexpr quint16 E1 = 4;

} // namespace

class TestRawKeys : public QObject
{
    Q_OBJECT
private slots:
    // The code, -1 for a record that is no key.
    void rawKeyCode_data()
    {
        QTest::addColumn<quint16>("makeCode");
        QTest::addColumn<quint16>("flags");
        QTest::addColumn<qint64>("keycode");
        QTest::newRow("A") << quint16(0x1E) << quint16(0) << qint64(0x1E);
        QTest::newRow("A released") << quint16(0x1E) << Break << qint64(0x1E);
        QTest::newRow("left Ctrl") << quint16(0x1D) << quint16(0) << qint64(0x1D);
        QTest::newRow("right Ctrl") << quint16(0x1D) << E0 << qint64(0x11D);
        QTest::newRow("right Ctrl released")
            << quint16(0x1D) << quint16(E0 | Break) << qint64(0x11D);
        QTest::newRow("keypad Enter") << quint16(0x1C) << E0 << qint64(0x11C);
        QTest::newRow("Pause, its E1 half") << quint16(0x1D) << E1 << qint64(-1);
        QTest::newRow("keyboard overrun") << quint16(0xFF) << quint16(0) << qint64(-1);
        QTest::newRow("no scan code") << quint16(0) << quint16(0) << qint64(-1);
    }
    void rawKeyCode()
    {
        QFETCH(quint16, makeCode);
        QFETCH(quint16, flags);
        QFETCH(qint64, keycode);
        const std::optional<quint32> code = ::rawKeyCode(makeCode, flags);
        QCOMPARE(code ? qint64(*code) : -1, keycode);
    }

    // Raw records in order, "+30" a make of key 30 and "-30" its break; which of them is a new
    // press ("P") and which is not ("-").
    void heldKeys_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("presses");
        QTest::newRow("press, repeats, release, press again") << "+30 +30 +30 -30 +30"
                                                              << "P - - - P";
        QTest::newRow("two keys interleaved") << "+30 +57 -30 +57 +30 -57 +57"
                                              << "P P - - P - P";
        QTest::newRow("left and right Ctrl are two keys") << "+29 +285 +29 -29 +285"
                                                          << "P P - - -";
        QTest::newRow("release of a key never pressed") << "-30 +30"
                                                        << "- P";
        QTest::newRow("released twice") << "+30 -30 -30 +30"
                                        << "P - - P";
    }
    void heldKeys()
    {
        QFETCH(QString, records);
        QFETCH(QString, presses);
        HeldKeys held;
        QStringList pressed;
        for (const QString& record : records.split(u' ')) {
            const bool isBreak = record.startsWith(u'-');
            pressed << QString(held.press(record.mid(1).toUInt(), isBreak) ? u'P' : u'-');
        }
        QCOMPARE(pressed.join(u' '), presses);
    }
};

QTEST_APPLESS_MAIN(TestRawKeys)
#include "tst_rawkeys.moc"
