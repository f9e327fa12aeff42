// When the desktop's real-time service may be asked: within its limit of requests in any 20 s,
// and not again in a run in which it refused.

#include "linux/KitRequests.h"

#include <QTest>

namespace {

using Moment = KitRequests::Moment;
using Verdict = KitRequests::Verdict;

// Places a step on the time line as an offset from the clock's epoch, so the rows use fixed
// moments and the test never waits.
Moment at(int ms)
{
    return Moment(std::chrono::milliseconds(ms));
}

// What happens before the question, in order: a request at `ms` granted or refused, or a new run.
struct Step
{
    // Counted from the same zero as askedAt, not from the previous step; not read for NewRun.
    int ms;
    enum { Granted, Refused, NewRun } what;
};

// The first request falls at 0: grantedEvery(3, 100) gives 0, 100 and 200 ms.
QList<Step> grantedEvery(int count, int spacingMs)
{
    QList<Step> steps;
    for (int i = 0; i < count; ++i)
        steps.append({ i * spacingMs, Step::Granted });
    return steps;
}

} // namespace

class TestKitRequests : public QObject
{
    Q_OBJECT
private slots:
    void verdict_data()
    {
        QTest::addColumn<QList<Step>>("before");
        QTest::addColumn<int>("askedAt");
        QTest::addColumn<Verdict>("verdict");
        // Limit and span come from the class, so the rows follow a change of either. The rows
        // asked at max * 100 need that moment to stay below the span, or the oldest request would
        // have left it.
        const int max = KitRequests::MaxRequests;
        const int span = int(std::chrono::milliseconds(KitRequests::Span).count());
        QTest::newRow("first request") << QList<Step> {} << 0 << Verdict::Ask;
        QTest::newRow("one below the limit")
            << grantedEvery(max - 1, 100) << max * 100 << Verdict::Ask;
        QTest::newRow("the limit reached within the span")
            << grantedEvery(max, 100) << max * 100 << Verdict::TooMany;
        // A new run lifts a refusal but does not empty the count of recent requests.
        QTest::newRow("a second run in the same span")
            << grantedEvery(max, 100) + QList<Step> { { max * 100, Step::NewRun } } << max * 100
            << Verdict::TooMany;
        // The oldest request is at 0. Asked exactly one span later it no longer counts, leaving
        // max - 1; one millisecond earlier it still does.
        QTest::newRow("the oldest request leaves the span")
            << grantedEvery(max, 100) << span << Verdict::Ask;
        QTest::newRow("just before it leaves")
            << grantedEvery(max, 100) << span - 1 << Verdict::TooMany;
        QTest::newRow("refused") << QList<Step> { { 0, Step::Refused } } << 5000
                                 << Verdict::RefusedThisRun;
        // A refusal does not age as requests do: ten spans later it still holds, until newRun() is
        // called.
        QTest::newRow("refused, long after in the same run")
            << QList<Step> { { 0, Step::Refused } } << 10 * span << Verdict::RefusedThisRun;
        QTest::newRow("refused, then the next run")
            << QList<Step> { { 0, Step::Refused }, { 3000, Step::NewRun } } << 3000 << Verdict::Ask;
        QTest::newRow("granted after a refusal")
            << QList<Step> { { 0, Step::Refused }, { 10, Step::NewRun }, { 20, Step::Granted } }
            << 30 << Verdict::Ask;
    }
    void verdict()
    {
        QFETCH(QList<Step>, before);
        QFETCH(int, askedAt);
        QFETCH(Verdict, verdict);
        KitRequests requests;
        // Steps are replayed in list order, since a new run affects only the refusals before it.
        for (const Step& step : before) {
            if (step.what == Step::NewRun)
                requests.newRun();
            else
                requests.asked(at(step.ms), step.what == Step::Granted);
        }
        QCOMPARE(requests.verdict(at(askedAt)), verdict);
    }
};

QTEST_GUILESS_MAIN(TestKitRequests)
#include "tst_kitrequests.moc"
