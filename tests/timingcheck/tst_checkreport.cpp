// The report as the examiner reads, copies and saves it: the verdict on top with what to do,
// the figures below, numbers with the separator asked for.

#include "ReportText.h"

#include <QTest>

namespace {

// A machine whose square is timed by an estimate and whose key is timed on arrival, with two ways
// rejected. Priority and the accessibility bridge keep their defaults, which the report must word
// as "nie dotyczy" and "wyłączony".
CheckFigures windowsFigures()
{
    CheckFigures figures;
    figures.ways
        = { { QStringLiteral("DXGI after present"), false }, { QStringLiteral("Raw Input"), true },
              { { QStringLiteral("DXGI frame statistics"), QStringLiteral("system odmówił") },
                  { QStringLiteral("DXGI composition timing"), QStringLiteral("system odmówił") } },
              { DesktopKind::Windows, QStringLiteral("Windows 10 (10.0.19045)") } };
    // Period, spread and missed frames are filled in although the square's way is an estimate: the
    // report must call them not measured and print none of them, keeping the 300 frames and the
    // latencies 8.5 and 16.9.
    figures.frames = FrameFigures { 300, 16.6667, 0.0312, 2, 0.75, 8.5, 16.9 };
    figures.screenHz = 60.0;
    figures.timerWaitMs = 1.4;
    return figures;
}

} // namespace

class TestCheckReport : public QObject
{
    Q_OBJECT
private slots:
    void report_data()
    {
        // The separator goes to the code under test, the decimal string into the expected text, so
        // one template serves both rows.
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("decimal"); // how 16,67 is written
        QTest::newRow("Polish comma") << QChar(u',') << QStringLiteral(",");
        QTest::newRow("point") << QChar(u'.') << QStringLiteral(".");
    }
    void report()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, decimal);
        const CheckFigures figures = windowsFigures();
        // Reaction times are reported in whole milliseconds, rounded: 312.4 becomes 312 and 287.6
        // becomes 288.
        const QString text
            = reportText(figures, verdictOf(figures, separator), { 312.4, 287.6 }, separator);
        // Each # stands for a decimal separator and is filled in below. A point could not be the
        // mark, since those in 10.0.19045 must stay as they are under either separator.
        QString expected = QStringLiteral(
            "Pomiar czasu na tym komputerze: przybliżony: kwadrat mierzony sposobem „DXGI after "
            "present”, nie od klatki obrazu: czasy mogą być dłuższe o 0–1 klatkę, różnie w każdej "
            "próbie\n"
            "\n"
            "Co zrobić:\n"
            "- kwadrat mierzony sposobem „DXGI after present”, nie od klatki obrazu: czasy mogą "
            "być dłuższe o 0–1 klatkę, różnie w każdej próbie: uruchom program bezpośrednio na "
            "Windows 10 lub 11 (nie przez pulpit zdalny ani Wine) i zaktualizuj sterownik karty "
            "graficznej.\n"
            "\n"
            "Pulpit: Windows 10 (10.0.19045)\n"
            "Pomiar kwadratu: DXGI after present (szacunek, nie od klatki)\n"
            "Kwadraty zmierzone zastępczo, bez czasu klatki od systemu: 0\n"
            "Pomiar naciśnięcia: Raw Input (przy nadejściu)\n"
            "Sposoby odrzucone:\n"
            "- DXGI frame statistics: system odmówił\n"
            "- DXGI composition timing: system odmówił\n"
            "Klatki: 300 pokazanych; okresu, odchylenia i pominiętych klatek nie zmierzono: "
            "kwadrat mierzony szacunkiem, nie od klatki obrazu\n"
            "Od wywołania do początku kwadratu: średnio 8#50 ms, najwyżej 16#90 ms\n"
            "Odświeżanie ekranu według systemu: 60#0 Hz\n"
            "Czekanie 1 ms trwa: 1#40 ms\n"
            "Podwyższony priorytet: nie dotyczy\n"
            "Most dostępności: wyłączony\n"
            "Czasy reakcji na kwadrat: 312 ms, 288 ms\n");
        expected.replace(u'#', decimal);
        QCOMPARE(text, expected);
    }

    // An exact verdict stands alone on top; what was not measured says so.
    void exactAndUnmeasured()
    {
        // The screen rate and the timer wait stay unset, and the third member of ways, the
        // rejected ones, is empty: each must still get its line, with words in place of a number.
        CheckFigures figures;
        figures.ways = { { QStringLiteral("X11 Present: czas klatki"), true },
            { QStringLiteral("XInput 2 raw keys"), true }, {},
            { DesktopKind::X11, QStringLiteral("X11 bez kompozytora") } };
        figures.frames = FrameFigures { 300, 16.667, 0.01, 0, 0.02, 9.0, 17.0 };
        figures.priority = true;
        const QString text = reportText(figures, verdictOf(figures, u','), {}, u',');
        const QStringList lines = text.split(u'\n');
        // The whole line is compared, so a reason appended to the headline would fail here.
        QCOMPARE(lines[0], QStringLiteral("Pomiar czasu na tym komputerze: dokładny do 1 ms"));
        QCOMPARE(lines[1], QString());
        QVERIFY(lines.contains(QStringLiteral("Sposoby odrzucone: brak")));
        QVERIFY(lines.contains(QStringLiteral("Odświeżanie ekranu według systemu: nie podaje")));
        QVERIFY(lines.contains(QStringLiteral("Czekanie 1 ms trwa: nie zmierzono")));
        QVERIFY(lines.contains(QStringLiteral("Podwyższony priorytet: przyznany")));
        // With no reaction times passed in, their line is left out altogether instead of being
        // printed empty.
        QVERIFY(!text.contains(QStringLiteral("Czasy reakcji")));
    }
};

QTEST_APPLESS_MAIN(TestCheckReport)
#include "tst_checkreport.moc"
