#include "KamtFRM.h"

#include "core/NumberFormat.h"
#include "desktop/Clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {

// Thrown by the wait once the console has been closed, so that a run unwinds at once.
// Deliberately not an Error: nothing reports it.
struct RunStopped
{ };

template <typename T> T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

TfrmKAMT::TfrmKAMT(Clock& clock, QWidget* mainWindow)
    : mmKAMT(named(new QMenuBar(this), "mmKAMT"))
    , memConsole(named(new QPlainTextEdit(this), "memConsole"))
    , m_clock(clock)
    , m_mainWindow(mainWindow)
    , m_separator(decimalSeparator())
{
    setWindowTitle(QStringLiteral("KAMT"));
    resize(316, 332);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    buildMenu();
    // The menu bar keeps the desktop's menu font, as a window menu does.
    mmKAMT->setFont(QApplication::font(mmKAMT));
    mmKAMT->setNativeMenuBar(false);
    setMenuBar(mmKAMT);

    QFont consoleFont = font;
    consoleFont.setPixelSize(19);
    memConsole->setFont(consoleFont);
    memConsole->setReadOnly(true);
    setCentralWidget(memConsole);
    setFocusProxy(memConsole);
    // The form sees every typed character before the memo does.
    memConsole->installEventFilter(this);
    if (m_mainWindow)
        m_mainWindow->installEventFilter(this);

    FormCreate();
}

void TfrmKAMT::buildMenu()
{
    Plik1 = named(mmKAMT->addMenu(QStringLiteral("Plik")), "Plik1");
    Zakocz1 = named(Plik1->addAction(QStringLiteral("Zakończ")), "Zakocz1");

    Testy1 = named(mmKAMT->addMenu(QStringLiteral("Testy")), "Testy1");
    Reakcjaprosta1 = named(Testy1->addMenu(QStringLiteral("Reakcja prosta")), "Reakcjaprosta1");
    TestWlasciwy1
        = named(Reakcjaprosta1->addAction(QStringLiteral("Test właściwy")), "TestWlasciwy1");
    Testprbny1 = named(Reakcjaprosta1->addAction(QStringLiteral("Test próbny")), "Testprbny1");
    Reakcjazoona1 = named(Testy1->addMenu(QStringLiteral("Reakcja złożona")), "Reakcjazoona1");
    Testwaciwy1 = named(Reakcjazoona1->addAction(QStringLiteral("Test właściwy")), "Testwaciwy1");
    Testprbny2 = named(Reakcjazoona1->addAction(QStringLiteral("Test próbny")), "Testprbny2");
    Pirkowski1 = named(Testy1->addMenu(QStringLiteral("Piórkowski")), "Pirkowski1");
    Testwaciwy2 = named(Pirkowski1->addAction(QStringLiteral("Test właściwy")), "Testwaciwy2");
    Testprbny3 = named(Pirkowski1->addAction(QStringLiteral("Test próbny")), "Testprbny3");
    Krzyowy1 = named(Testy1->addMenu(QStringLiteral("Krzyżowy")), "Krzyowy1");
    Testwaciwy3 = named(Krzyowy1->addAction(QStringLiteral("Test właściwy")), "Testwaciwy3");
    Testprbny4 = named(Krzyowy1->addAction(QStringLiteral("Test próbny")), "Testprbny4");
    Podzielnouwagi1
        = named(Testy1->addMenu(QStringLiteral("Podzielność uwagi")), "Podzielnouwagi1");
    Testwaciwy4 = named(Podzielnouwagi1->addAction(QStringLiteral("Test właściwy")), "Testwaciwy4");
    Testprbny5 = named(Podzielnouwagi1->addAction(QStringLiteral("Test próbny")), "Testprbny5");
    Testprbny6 = named(
        Podzielnouwagi1->addAction(QStringLiteral("Test próbny figury w centrum")), "Testprbny6");
    Testprbnyfigurywrogach1
        = named(Podzielnouwagi1->addAction(QStringLiteral("Test próbny figury w rogach")),
            "Testprbnyfigurywrogach1");
    Orientacjapostrzeganie1 = named(
        Testy1->addMenu(QStringLiteral("Orientacja - postrzeganie")), "Orientacjapostrzeganie1");
    Testwaciwy5
        = named(Orientacjapostrzeganie1->addAction(QStringLiteral("Test właściwy - od poziomu")),
            "Testwaciwy5");
    Testprbny7 = named(
        Orientacjapostrzeganie1->addAction(QStringLiteral("Test przykładowy")), "Testprbny7");
    N2 = named(Testy1->addSeparator(), "N2");
    Ustawienia1 = named(Testy1->addAction(QStringLiteral("Ustawienia...")), "Ustawienia1");

    Narzdzia1 = named(mmKAMT->addMenu(QStringLiteral("Narzędzia")), "Narzdzia1");
    Testujczas1 = named(Narzdzia1->addAction(QStringLiteral("Testuj czas")), "Testujczas1");

    connect(Zakocz1, &QAction::triggered, this, &TfrmKAMT::Zakocz1Click);
    connect(TestWlasciwy1, &QAction::triggered, this, &TfrmKAMT::TestWlasciwy1Click);
    connect(Testujczas1, &QAction::triggered, this, &TfrmKAMT::Testujczas1Click);
}

void TfrmKAMT::FormCreate()
{
    PendingKey.clear();
}

bool TfrmKAMT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memConsole && event->type() == QEvent::KeyPress) {
        // Only keys that type a character count; Shift, arrows or function keys type none.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty())
            FormKeyPress(text.back());
    } else if (watched == m_mainWindow && event->type() == QEvent::Hide && !event->spontaneous()) {
        // The main window hides itself only when it closes; a minimized one hides
        // spontaneously.
        close();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmKAMT::closeEvent(QCloseEvent* event)
{
    // Closing only hides the console; a run waiting for a key ends.
    m_stopRequested = true;
    event->accept();
}

void TfrmKAMT::FormKeyPress(QChar key)
{
    PendingKey = key;
}

QString TfrmKAMT::TakeKey()
{
    const QString key = PendingKey;
    PendingKey.clear();
    return key;
}

void TfrmKAMT::Zakocz1Click()
{
    close();
}

void TfrmKAMT::Testujczas1Click()
{
    StandardizeTime();
}

void TfrmKAMT::TestWlasciwy1Click()
{
    // The test is run from the test screen; the console's item is only a place holder.
}

void TfrmKAMT::StandardizeTime()
{
    // The menu stays usable during a wait; a second run inside the first would mix both.
    if (m_running)
        return;
    m_running = true;
    m_stopRequested = false;
    Testujczas1->setEnabled(false);
    const auto done = qScopeGuard([this] {
        m_running = false;
        Testujczas1->setEnabled(true);
    });
    try {
        if (const std::optional<double> coefficient = standardizationPhase())
            verificationPhase(*coefficient);
    } catch (const RunStopped&) {
        append(interruptedLine());
    }
}

std::optional<double> TfrmKAMT::standardizationPhase()
{
    append(standardizationHeading());
    for (int i = 1; i <= CalibrationMeasurements; ++i) {
        const Measurement m = promptedMeasurement(standardizationPrompt(i));
        const double ratio = ticksPerSecond(m.ticks, m.seconds);
        append(ratioLine(ratio, m_separator));
        Ratios[i - 1] = ratio;
    }
    const RatioSummary summary = summarizeRatios(Ratios);
    append(summaryLines(summary, m_separator));
    if (!coefficientUsable(summary))
        return std::nullopt;
    return summary.median;
}

void TfrmKAMT::verificationPhase(double coefficient)
{
    append(verificationHeading());
    double sumS = 0;
    double sumT = 0;
    for (int i = 1; i <= CalibrationMeasurements; ++i) {
        const Measurement m = promptedMeasurement(verificationPrompt(i));
        append(verificationLine(m.seconds, m.ticks, coefficient, m_separator));
        sumS += m.seconds;
        sumT += tickSeconds(m.ticks, coefficient);
    }
    append(verdictLines(verificationError(sumS, sumT), m_separator));
}

// A measurement that ended before the clock or the counter moved on is asked for again.
TfrmKAMT::Measurement TfrmKAMT::promptedMeasurement(const QString& prompt)
{
    for (;;) {
        append(prompt);
        const Measurement m = takeMeasurement();
        if (!measurementTooShort(m.seconds, m.ticks))
            return m;
        append(tooShortLine());
    }
}

// The ticks lie inside the clock interval: the clock is read first at the start and last at
// the end, each right next to the counter.
TfrmKAMT::Measurement TfrmKAMT::takeMeasurement()
{
    const QDateTime t0 = m_clock.now();
    const quint32 k0 = m_clock.tickCount();
    waitForCharacter();
    const quint32 k1 = m_clock.tickCount();
    const QDateTime t1 = m_clock.now();
    return { clockSeconds(t0, t1), tickDifference(k0, k1) };
}

// Each pass takes the pending key, then handles the window events: blocked until some arrive
// while nothing was typed, and without blocking (a deadline of now) after the pass that took a
// key, which ends the wait.
void TfrmKAMT::waitForCharacter()
{
    for (;;) {
        const QString key = TakeKey();
        if (key.isEmpty())
            m_clock.waitForEvents();
        else
            m_clock.waitForEvents(m_clock.tickCount());
        if (m_stopRequested)
            throw RunStopped {};
        if (!key.isEmpty())
            return;
    }
}

void TfrmKAMT::append(const QString& line)
{
    memConsole->appendPlainText(line);
}

void TfrmKAMT::append(const QStringList& lines)
{
    for (const QString& line : lines)
        append(line);
}
