// How the real clock waits for the key of a timed reaction: asleep only where a key's moment
// cannot suffer from it (noted on arrival, or a wake on the key connection at real-time
// priority), else by handling events again and again; and real-time priority held only for a
// timed wait that may sleep on that connection, and dropped when it ends.

#include "clock/KeyWaitStrategy.h"
#include "desktop/Clock.h"
#include "desktop/KeyTiming.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>
#include <QTimer>

namespace {

// Counts the turns that handled events as the clock does (spinning) and its readings.
class CountingClock : public Clock
{
public:
    int spins = 0;
    quint32 tickCount() override { return 7; }
    quint64 microTicks() override { return 7123; }
    QDateTime now() override { return {}; }
    void processEvents() override { ++spins; }
    void waitForEvents(std::optional<quint32>) override { }
};

class FakeKeys : public KeyTiming
{
public:
    bool onArrival = false;
    std::optional<quint64> polledAt;
    Moment keyMoment(const QKeyEvent&, quint64) override { return {}; }
    bool notedOnArrival() const override { return onArrival; }
    void poll(quint64 now) override { polledAt = now; }
    TimingWay way() const override { return { QStringLiteral("fake"), onArrival }; }
};

class FakePriority : public WaitPriority
{
public:
    FakePriority(bool raised, int& alive)
        : m_raised(raised)
        , m_alive(alive)
    {
        ++m_alive;
    }
    ~FakePriority() override { --m_alive; }
    bool raised() const override { return m_raised; }

private:
    bool m_raised;
    int& m_alive;
};

// The priority the system gives, if any.
enum class System { NoPriority, Refused, Raised };

} // namespace

Q_DECLARE_METATYPE(KeyWaitStrategy::Mode)
Q_DECLARE_METATYPE(System)

class TestKeyWaitStrategy : public QObject
{
    Q_OBJECT
private slots:
    void waitsAsTheWaysAllow_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<bool>("onArrival");
        QTest::addColumn<bool>("connectionWakes");
        QTest::addColumn<KeyWaitStrategy::Mode>("mode");
        QTest::addColumn<System>("system");
        QTest::addColumn<bool>("sleeps"); // else spins
        QTest::addColumn<bool>("polls"); // reads the connection before it sleeps
        QTest::addColumn<bool>("holdsPriority"); // in the timed wait
        // What tryPriority() tells the timing check: "granted", "refused" or "none" (not asked).
        QTest::addColumn<QString>("tried");

        using Mode = KeyWaitStrategy::Mode;
        QTest::newRow("before attaching: spins")
            << false << false << false << Mode::BlockRealtime << System::Raised << false << false
            << false << QStringLiteral("none");
        QTest::newRow("keys noted on arrival: sleeps, whatever the mode")
            << true << true << false << Mode::Spin << System::NoPriority << true << false << false
            << QStringLiteral("none");
        QTest::newRow("no connection of its own: spins")
            << true << false << false << Mode::Block << System::Raised << false << false << false
            << QStringLiteral("none");
        QTest::newRow("spin asked: spins") << true << false << true << Mode::Spin << System::Raised
                                           << false << false << false << QStringLiteral("none");
        QTest::newRow("block asked: polls and sleeps")
            << true << false << true << Mode::Block << System::NoPriority << true << true << false
            << QStringLiteral("none");
        QTest::newRow("real-time raised: polls and sleeps")
            << true << false << true << Mode::BlockRealtime << System::Raised << true << true
            << true << QStringLiteral("granted");
        QTest::newRow("real-time refused: spins, the refusal held till the wait ends")
            << true << false << true << Mode::BlockRealtime << System::Refused << false << false
            << true << QStringLiteral("refused");
        QTest::newRow("no real-time on this system: spins")
            << true << false << true << Mode::BlockRealtime << System::NoPriority << false << false
            << false << QStringLiteral("none");
    }
    void waitsAsTheWaysAllow()
    {
        QFETCH(bool, attached);
        QFETCH(bool, onArrival);
        QFETCH(bool, connectionWakes);
        QFETCH(KeyWaitStrategy::Mode, mode);
        QFETCH(System, system);
        QFETCH(bool, sleeps);
        QFETCH(bool, polls);
        QFETCH(bool, holdsPriority);
        QFETCH(QString, tried);

        CountingClock clock;
        FakeKeys keys;
        keys.onArrival = onArrival;
        int alive = 0;
        std::function<std::unique_ptr<WaitPriority>()> raise;
        if (system != System::NoPriority)
            raise = [&] { return std::make_unique<FakePriority>(system == System::Raised, alive); };
        KeyWaitStrategy wait;
        wait.setMode(mode);
        if (attached)
            wait.attach(keys, connectionWakes, raise);

        const std::optional<bool> granted = wait.tryPriority();
        QCOMPARE(granted ? (*granted ? QStringLiteral("granted") : QStringLiteral("refused"))
                         : QStringLiteral("none"),
            tried);
        // Given back at once.
        QCOMPARE(alive, 0);

        wait.startTimedKeyWait();
        QCOMPARE(alive, holdsPriority ? 1 : 0);
        // Something for a sleeping wait to wake to.
        QTimer::singleShot(0, [] {});
        wait.awaitKey(clock);
        QCOMPARE(clock.spins, sleeps ? 0 : 1);
        QCOMPARE(keys.polledAt, polls ? std::optional<quint64>(7123) : std::nullopt);
        wait.endTimedKeyWait();
        QCOMPARE(alive, 0);
    }
};

QTEST_GUILESS_MAIN(TestKeyWaitStrategy)
#include "tst_keywaitstrategy.moc"
