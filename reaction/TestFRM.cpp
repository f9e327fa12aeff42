#include "TestFRM.h"

#include "Dialogs.h"
#include "StimulusLayout.h"
#include "core/AnsiText.h"
#include "core/Error.h"
#include "core/IntConvert.h"
#include "core/NumberFormat.h"
#include "core/TrialTime.h"
#include "desktop/Clock.h"
#include "desktop/DisplaySync.h"
#include "desktop/KeyMapper.h"
#include "desktop/RunConditions.h"
#include "desktop/ScreenPixels.h"
#include "desktop/TimingTrace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Thrown by every wait once the window has been asked to close, so that all nested menus,
// dialogs and runs unwind at once. Deliberately not an Error: no box reports it.
struct ProgramClosing
{ };

const QString MainMenuText = QStringLiteral(
    "KAMT Odruch\r\r1 Reakcja prosta \r2 Reakcja złożona\r \rWybierz numer ... lub [Esc] ");
const QString StartPromptText = QStringLiteral("\r\r\r\r  Start -> dowolny klawisz");

QString subMenuText(ReactionKind kind, int signalCount)
{
    const QString heading = kind == ReactionKind::Simple
        ? QStringLiteral("Reakcja prosta\r\r1 Test właściwy - ")
        : QStringLiteral("Reakcja złożona\r\r1 Test właściwy - ");
    return heading + QString::number(signalCount) + QStringLiteral(" imp. (max 12)\r")
        + QStringLiteral("2 Test próbny   -  5 imp.\r")
        + QStringLiteral("3 Zmiana liczby sygnałów\r") + QStringLiteral(" \r")
        + QStringLiteral("Wybierz numer ... lub [Esc] ");
}

bool isKey(quint16 key, std::initializer_list<quint16> codes)
{
    return std::find(codes.begin(), codes.end(), key) != codes.end();
}

// A reaction time in seconds from the square's onset and the answer's moment (microTicks()). An
// answer is never a false start (waitAnswer): were it one, the run would fail, not record 0.
double reactionSeconds(quint64 onset, quint64 answer)
{
    const quint32 ms = reactionMilliseconds(onset, answer).value();
    qCDebug(lcTiming).noquote() << "time" << ms << "ms from onset" << traceMs(onset) << "to key"
                                << traceMs(answer);
    return ms / 1000.0;
}

quint32 elapsedSince(Clock& clock, quint32 start)
{
    return clock.tickCount() - start;
}

} // namespace

TfrmTest::TfrmTest(Clock& clock, Dialogs* dialogs, const QString& programDir)
    : tmrStart(new QTimer(this))
    , memWynik(new QPlainTextEdit(this))
    , m_clock(clock)
    , m_memoMenu(new QMenu(this))
    , m_ownDialogs(dialogs ? nullptr : std::make_unique<WidgetDialogs>(this))
    , m_dialogs(dialogs ? *dialogs : *m_ownDialogs)
    , m_programDir(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir)
    , m_separator(decimalSeparator())
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("KAMT_Odruch"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Text, Qt::white);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(logicalPixels(20));
    courier.setBold(true);
    setFont(courier);
    setFocusPolicy(Qt::StrongFocus);

    // The form sees every key: the memo never takes the focus. Its text may be selected with
    // the mouse and copied through its own menu, the only way to keep the results.
    memWynik->setReadOnly(true);
    memWynik->setFocusPolicy(Qt::NoFocus);
    memWynik->setFrameShape(QFrame::NoFrame);
    memWynik->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memWynik->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memWynik, &QWidget::customContextMenuRequested, this, &TfrmTest::showMemoMenu);
    m_memoMenu->addAction(QStringLiteral("Kopiuj"), memWynik, &QPlainTextEdit::copy);
    memWynik->hide();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(memWynik);

    tmrStart->setSingleShot(true);
    tmrStart->setInterval(1000);
    tmrStart->setTimerType(Qt::PreciseTimer); // a coarse timer may fire early
    connect(tmrStart, &QTimer::timeout, this, &TfrmTest::tmrStartTimer);

    setGeometry(QGuiApplication::primaryScreen()->geometry());
    FormCreate();
}

TfrmTest::~TfrmTest() = default;

void TfrmTest::FormCreate()
{
    LastKey = 0;
    setCursor(Qt::BlankCursor);
    try {
        LoadDataFile();
        Reader = std::make_unique<TBasicRead>(DataLines.join(QStringLiteral("\r\n")) + "\r\n");
    } catch (const Error& e) {
        m_loadError = e.message();
        m_dialogs.error(e.message());
    }
}

void TfrmTest::LoadDataFile()
{
    DataLines
        = splitLines(readAnsiTextFile(QDir(m_programDir).filePath(QStringLiteral("dane.txt"))));
}

TBasicRead& TfrmTest::reader()
{
    if (!Reader)
        throw Error(m_loadError);
    return *Reader;
}

QSize TfrmTest::screenSize() const
{
    return nativeScreenSize(*QGuiApplication::primaryScreen());
}

// The start timer counts from the moment the black window is on the screen, not from show(),
// which comes before the window is mapped and painted.
void TfrmTest::startTimerOnceOnScreen()
{
    syncDisplay();
    tmrStart->start();
}

void TfrmTest::tmrStartTimer()
{
    tmrStart->stop();
    try {
        MainMenuLoop();
    } catch (const ProgramClosing&) {
        // The window is already closing; nothing is left running.
    }
}

void TfrmTest::keyPressEvent(QKeyEvent* event)
{
    // A second copy of a press already handled is no key press: it answers nothing.
    if (const std::optional<quint64> moment = m_clock.keyMoment(*event)) {
        LastKeyMoment = *moment;
        FormKeyDown(virtualKeyCode(*event));
    }
    QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab belong to the focus handling, which takes them before the form sees them:
// they answer no square and lengthen no delay. There is nothing else to focus on this window.
bool TfrmTest::focusNextPrevChild(bool)
{
    return true;
}

void TfrmTest::FormKeyDown(quint16 key)
{
    LastKey = key;
}

void TfrmTest::closeEvent(QCloseEvent* event)
{
    m_closeRequested = true;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        modal->close();
    event->accept();
}

void TfrmTest::throwIfClosing() const
{
    if (m_closeRequested)
        throw ProgramClosing {};
}

void TfrmTest::pump(std::optional<quint32> deadline)
{
    throwIfClosing();
    // While a square is shown the reaction clock runs: the key must be seen at once.
    if (stimulus())
        m_clock.awaitKey();
    else
        m_clock.waitForEvents(deadline);
    throwIfClosing();
}

quint16 TfrmTest::WaitKey()
{
    while (LastKey == 0)
        pump();
    const quint16 key = LastKey;
    LastKey = 0;
    return key;
}

void TfrmTest::WaitDelay(quint32 seconds)
{
    if (seconds > 2147483)
        throw Error(QStringLiteral("Integer overflow"));
    const quint32 limit = seconds * 1000;
    // A key during a period starts a new full period once this one has run out.
    do {
        LastKey = 0;
        const quint32 start = m_clock.tickCount();
        while (elapsedSince(m_clock, start) <= limit)
            pump(start + limit + 1);
    } while (LastKey != 0);
}

// A key whose moment lies before the square's onset was pressed before the square could be seen
// (it may reach the program while the square is being put on the screen): it answers nothing.
// As a key during the delay, it takes the square away, the signal's delay starts over for a full
// period, and the same square comes again. Esc ends the run whenever it was pressed.
quint16 TfrmTest::waitAnswer(
    int x, int y, int half, quint32 delay, const KeyCheck& answers, int& wrongKeys)
{
    for (;;) {
        if (const std::optional<quint16> key = answerToThisShowing(answers, wrongKeys))
            return *key;
        qCDebug(lcTiming).noquote()
            << "false start: key at" << traceMs(LastKeyMoment) << "before onset"
            << traceMs(StimulusMoment) << "- the square goes, its delay starts over";
        DrawStimulus(x, y, half, Qt::black);
        WaitDelay(delay);
        DrawStimulus(x, y, half, Qt::white);
    }
}

// The key that answers the square as it is shown now, or Esc; nothing for a false start. Keys
// `answers` refuses are counted in `wrongKeys`. What the clock holds to see a key soonest
// (real-time priority) is held for all the keys of this showing, wrong ones included, as nothing
// is drawn between them, and given back however the wait ends.
std::optional<quint16> TfrmTest::answerToThisShowing(const KeyCheck& answers, int& wrongKeys)
{
    std::optional<TimedKeyWait> timed;
    for (;;) {
        if (!timed && LastKey == 0)
            timed.emplace(m_clock);
        const quint16 key = WaitKey();
        if (key == VirtualKey::Escape)
            return key;
        if (isFalseStart(StimulusMoment, LastKeyMoment))
            return std::nullopt;
        if (answers(key))
            return key;
        ++wrongKeys;
    }
}

void TfrmTest::setMemoText(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    memWynik->setPlainText(lines);
}

void TfrmTest::showMemoMenu(const QPoint& where)
{
    m_memoMenu->actions().constFirst()->setEnabled(memWynik->textCursor().hasSelection());
    m_memoMenu->popup(memWynik->viewport()->mapToGlobal(where));
}

// In the menus and the report the memo has its own I-beam. From the start prompt to the end of
// the run the mouse passes through the memo to the form, whose pointer is hidden: no pointer over
// the prompt either, and nothing to select. Showing the memo again puts it into effect under a
// mouse at rest.
void TfrmTest::showPointerOverMemo(bool shown)
{
    memWynik->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
}

void TfrmTest::ShowStartPrompt()
{
    showPointerOverMemo(false);
    memWynik->hide();
    setMemoText(StartPromptText);
    memWynik->show();
    WaitKey();
    memWynik->hide();
}

void TfrmTest::MainMenuLoop()
{
    for (;;) {
        setMemoText(MainMenuText);
        memWynik->show();
        const quint16 key = WaitKey();
        if (isKey(key, { 49, 97 }))
            SimpleReactionMenu();
        else if (isKey(key, { 50, 98 }))
            ComplexReactionMenu();
        if (isKey(key, { 27, 48, 96 })) {
            close();
            return;
        }
    }
}

void TfrmTest::SimpleReactionMenu()
{
    reactionMenu(ReactionKind::Simple);
}

void TfrmTest::ComplexReactionMenu()
{
    reactionMenu(ReactionKind::Complex);
}

void TfrmTest::reactionMenu(ReactionKind kind)
{
    SignalCount = 11;
    for (;;) {
        memWynik->hide();
        setMemoText(subMenuText(kind, SignalCount));
        memWynik->show();
        const quint16 key = WaitKey();
        if (isKey(key, { 49, 97 }))
            startRun(kind, false, SignalCount);
        else if (isKey(key, { 50, 98 }))
            startRun(kind, true, 5);
        else if (isKey(key, { 51, 99 }))
            ChangeSignalCount(SignalCount);
        if (isKey(key, { 27, 48 }))
            return;
    }
}

// A failed run is reported in the error box and the examiner is back in the sub-menu.
void TfrmTest::startRun(ReactionKind kind, bool trial, int count)
{
    // However the run ends, the sub-menu comes back with the memo's pointer.
    const auto pointerBack = qScopeGuard([this] { showPointerOverMemo(true); });
    try {
        // The delays before the squares wake on time only with the system's finest timers, and
        // the program comes first on the machine while the run is on; all of it is given back
        // before the report or an error box waits for the examiner, however long.
        m_runConditions.emplace();
        const auto conditionsBack = qScopeGuard([this] { m_runConditions.reset(); });
        if (kind == ReactionKind::Simple)
            RunSimpleReaction(trial, count);
        else
            RunComplexReaction(trial, count);
    } catch (const Error& e) {
        m_dialogs.error(e.message());
    } catch (const std::exception& e) {
        m_dialogs.error(QString::fromLocal8Bit(e.what()));
    }
}

void TfrmTest::ChangeSignalCount(int current)
{
    const std::optional<QString> text
        = m_dialogs.inputQuery(QStringLiteral("Zmiana liczby sygnałów"),
            QStringLiteral("Podaj nową liczbę sygnałów"), QString::number(current));
    if (!text)
        return;
    const std::optional<qint32> value = tryStrToInt(*text);
    if (!value || *value < 3 || *value > 12) {
        m_dialogs.information(QStringLiteral("Musisz podać liczbę z przedziału <3, 12>"));
        return;
    }
    SignalCount = *value;
}

void TfrmTest::RunSimpleReaction(bool trial, int count)
{
    memWynik->hide();
    QList<double> Times(std::max(count, 0), 0.0);
    ShowStartPrompt();
    m_clock.processEvents();
    TBasicRead& data = reader();
    data.SeekLabel(
        trial ? QStringLiteral("DaneReakcjaProstaProba") : QStringLiteral("DaneReakcjaProsta"));
    const QSize screen = screenSize();
    const int x = simpleStimulusX(screen);
    const int y = simpleStimulusY(screen);
    const int half = stimulusHalf(screen);

    for (double& time : Times) {
        const qint32 delay = data.NextInt();
        if (delay < 0)
            throw Error(QStringLiteral("Range check error"));
        WaitDelay(static_cast<quint32>(delay));
        DrawStimulus(x, y, half, Qt::white);
        int noWrongKeys = 0;
        const quint16 key = waitAnswer(
            x, y, half, static_cast<quint32>(delay), [](quint16) { return true; }, noWrongKeys);
        const quint64 t0 = StimulusMoment;
        const quint64 t1 = LastKeyMoment;
        DrawStimulus(x, y, half, Qt::black);
        if (key == VirtualKey::Escape)
            return;
        time = reactionSeconds(t0, t1);
    }
    ShowRunReport(ReactionKind::Simple, Times, 0);
}

void TfrmTest::RunComplexReaction(bool trial, int count)
{
    memWynik->hide();
    int x = 1;
    int y = 1;
    int ErrorCount = 0;
    QByteArray KeySet;
    QList<double> Times(std::max(count, 0), 0.0);
    ShowStartPrompt();
    m_clock.processEvents();
    TBasicRead& data = reader();
    data.SeekLabel(
        trial ? QStringLiteral("DaneReakcjaZlozonaProba") : QStringLiteral("DaneReakcjaZlozona"));

    for (double& time : Times) {
        const qint32 delay = data.NextInt();
        const qint32 code = data.NextInt();
        const QSize screen = screenSize();
        // A code outside 1 to 9 keeps the previous place and keys.
        if (const std::optional<StimulusPlace> place = complexStimulusPlace(code, screen)) {
            x = place->x;
            y = place->y;
            KeySet = place->keySet;
        }
        const int half = stimulusHalf(screen);
        if (delay < 0)
            throw Error(QStringLiteral("Range check error"));
        WaitDelay(static_cast<quint32>(delay));
        DrawStimulus(x, y, half, Qt::white);
        const auto right
            = [&KeySet](quint16 key) { return KeySet.contains(static_cast<char>(key & 0xFF)); };
        const quint16 key = waitAnswer(x, y, half, static_cast<quint32>(delay), right, ErrorCount);
        const quint64 t0 = StimulusMoment;
        const quint64 t1 = LastKeyMoment;
        DrawStimulus(x, y, half, Qt::black);
        if (key == VirtualKey::Escape)
            return;
        time = reactionSeconds(t0, t1);
    }
    ShowRunReport(ReactionKind::Complex, Times, ErrorCount);
}

void TfrmTest::DrawStimulus(int x, int y, int half, QColor colour)
{
    const QRect square = stimulusSquare(x, y, half);
    m_stimulusRect = colour == Qt::black ? QRect() : square;
    m_stimulusColour = colour;
    // The reaction clock starts once the square is really on the screen, as the clock learns it.
    StimulusMoment
        = m_clock.showArea(square, colour, [&] { repaint(toLogical(square).toAlignedRect()); });
}

std::optional<QRect> TfrmTest::stimulus() const
{
    if (m_stimulusRect.isNull())
        return std::nullopt;
    return m_stimulusRect;
}

void TfrmTest::paintEvent(QPaintEvent*)
{
    if (!m_painted) {
        m_painted = true;
        // Queued, so that it runs once this first paint has been flushed to the window.
        QMetaObject::invokeMethod(this, &TfrmTest::startTimerOnceOnScreen, Qt::QueuedConnection);
    }
    if (m_stimulusRect.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(toLogical(m_stimulusRect), m_stimulusColour);
}

void TfrmTest::ShowRunReport(ReactionKind kind, const QList<double>& times, int errorCount)
{
    m_runConditions.reset();
    setMemoText(runReportText(kind, times, errorCount, m_separator));
    showPointerOverMemo(true);
    memWynik->show();
    while (WaitKey() != VirtualKey::Escape) { }
}
