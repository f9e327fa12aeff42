// Squares presented in a window of their own, and painted instead for the rest of the session
// once a present has failed.

#include "desktop/FramePresentation.h"
#include "desktop/MonotonicClock.h"

#include <QColor>
#include <QLoggingCategory>
#include <QRect>
#include <QTest>

namespace {

// Presents as scripted ("ok" or "fail", one word each, in turn) and notes each step.
class ScriptedPresentation : public FramePresentation
{
public:
    explicit ScriptedPresentation(const QString& presents)
        : m_presents(presents.split(u' ', Qt::SkipEmptyParts))
    { }

    QStringList steps;
    static constexpr quint64 FrameOnset = 123'456;

protected:
    void beginSquare() override { steps << QStringLiteral("begin"); }
    std::optional<quint64> presentSquare(const QRect&, const QColor&) override
    {
        const bool works = m_presents.takeFirst() == u"ok";
        steps << (works ? QStringLiteral("present") : QStringLiteral("failed"));
        if (!works)
            return std::nullopt;
        return FrameOnset;
    }
    void hideSquare() override { steps << QStringLiteral("hide"); }
    TimingWay presentedWay() const override { return { QStringLiteral("scripted frame"), true }; }

private:
    QStringList m_presents;
};

} // namespace

class TestFramePresentation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("kamt.timing=true")); }

    // `presents`: what each present the way tries does; `squares`: how many squares are shown;
    // `steps`: what the way did for each ("|" between squares, "paint" where the window
    // painted it); `onsets`: what each square was timed by, the frame or "painted".
    void show_data()
    {
        QTest::addColumn<QString>("presents");
        QTest::addColumn<int>("squares");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("onsets");
        QTest::newRow("presented") << "ok ok" << 2 << "begin present paint | begin present paint"
                                   << "frame frame";
        QTest::newRow("a failed present hides the window and paints from then on")
            << "ok fail" << 3 << "begin present paint | begin failed hide paint | begin paint"
            << "frame painted painted";
        QTest::newRow("the first present fails")
            << "fail" << 2 << "begin failed hide paint | begin paint"
            << "painted painted";
    }
    void show()
    {
        QFETCH(QString, presents);
        QFETCH(int, squares);
        QFETCH(QString, steps);
        QFETCH(QString, onsets);
        if (presents.contains(u"fail"))
            QTest::ignoreMessage(QtDebugMsg, "square present failed: squares painted from now on");
        ScriptedPresentation presentation(presents);
        QStringList timedBy;
        QStringList done;
        for (int i = 0; i < squares; ++i) {
            const quint64 before = monotonicMicros();
            const quint64 onset = presentation.show(QRect(10, 10, 20, 20), Qt::white,
                [&] { presentation.steps << QStringLiteral("paint"); });
            const bool painted = onset != ScriptedPresentation::FrameOnset;
            timedBy << (painted ? QStringLiteral("painted") : QStringLiteral("frame"));
            // A painted square's moment: when it had been painted.
            if (painted)
                QVERIFY(onset >= before && onset <= monotonicMicros());
            done << presentation.steps.join(u' ');
            presentation.steps.clear();
        }
        QCOMPARE(done.join(QStringLiteral(" | ")), steps);
        QCOMPARE(timedBy.join(u' '), onsets);
        QCOMPARE(presentation.lost(), presents.contains(u"fail"));
        // The way it names is the one its last square was timed by.
        const TimingWay way = presentation.way();
        QCOMPARE(way.exact, timedBy.last() == u"frame");
        QCOMPARE(way.name,
            way.exact ? QStringLiteral("scripted frame") : PaintedPresentation::paintedWay().name);
    }

    // An area of nothing is only painted, and loses the way nothing.
    void emptyAreaIsPainted()
    {
        ScriptedPresentation presentation(QStringLiteral("ok"));
        presentation.show(
            QRect(), Qt::black, [&] { presentation.steps << QStringLiteral("paint"); });
        QCOMPARE(presentation.steps.join(u' '), QStringLiteral("begin paint"));
        QVERIFY(!presentation.lost());
    }
};

QTEST_APPLESS_MAIN(TestFramePresentation)
#include "tst_framepresentation.moc"
