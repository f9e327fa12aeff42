#include "CheckScreen.h"

#include "ReportText.h"
#include "StimulusLayout.h"
#include "Verdict.h"
#include "clock/SystemClock.h"
#include "core/Error.h"
#include "core/NumberFormat.h"
#include "core/SaveFile.h"
#include "core/TrialTime.h"
#include "desktop/DisplaySync.h"
#include "desktop/MessageBoxes.h"
#include "desktop/ScreenPixels.h"

#include <QAccessible>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A few hundred frames give the period to a microsecond and catch a missed frame in fifty;
// the time limit holds where the display is slow or gives no frames at all.
constexpr int FramesMeasured = 300;
constexpr quint64 MostMeasuringMicros = 20'000'000;
constexpr int TimerWaits = 15;
constexpr int SquaresAnswered = 5;

// Two dim greys in turn: every present changes the square, with no flicker to look at.
const QColor FrameColours[] = { QColor(40, 40, 40), QColor(24, 24, 24) };

const QString Title = QStringLiteral("Sprawdzenie pomiaru czasu");
const QString MeasuringText = QStringLiteral(
    "Sprawdzenie pomiaru czasu: proszę czekać około 20 sekund, nie przełączając okien. "
    "Esc przerywa.");
const QString AnswerText = QStringLiteral("Naciśnij spację, gdy zobaczysz kwadrat. Esc przerywa.");
const QString HintText = QStringLiteral("Spacja: próba „naciśnij spację, gdy zobaczysz "
                                        "kwadrat”.   Ctrl+C: kopiuj raport.   Esc: koniec.");

// How long a wait of 1 ms lasts, the middle of a few: the system's timer wakes a waiting
// thread only on its own ticks.
double timerWaitMs(SystemClock& clock)
{
    std::vector<double> waits;
    for (int i = 0; i < TimerWaits; ++i) {
        const quint64 before = clock.microTicks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        waits.push_back(double(clock.microTicks() - before) / 1000);
    }
    std::nth_element(waits.begin(), waits.begin() + waits.size() / 2, waits.end());
    return waits[waits.size() / 2];
}

std::optional<double> screenHz()
{
    const qreal rate = QGuiApplication::primaryScreen()->refreshRate();
    return rate > 0 ? std::optional<double>(rate) : std::nullopt;
}

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* push = new QPushButton(text, parent);
    // The screen takes every key: the space bar answers squares, never presses a button.
    push->setFocusPolicy(Qt::NoFocus);
    return push;
}

} // namespace

CheckScreen::CheckScreen(SystemClock& clock)
    : m_clock(clock)
    , m_panel(new QWidget(this))
    , m_text(new QPlainTextEdit(m_panel))
    , m_hint(new QLabel(HintText, m_panel))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(Title);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    setGeometry(QGuiApplication::primaryScreen()->geometry());

    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setAccessibleName(QStringLiteral("Raport"));
    auto* copy = button(QStringLiteral("Kopiuj"), m_panel);
    auto* save = button(QStringLiteral("Zapisz…"), m_panel);
    auto* answer = button(QStringLiteral("Próba ze spacją"), m_panel);
    auto* close = button(QStringLiteral("Zamknij"), m_panel);
    connect(copy, &QPushButton::clicked, this, &CheckScreen::copyReport);
    connect(save, &QPushButton::clicked, this, &CheckScreen::saveReport);
    connect(answer, &QPushButton::clicked, this, &CheckScreen::answerSquares);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addWidget(answer);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(m_panel);
    column->addWidget(m_text);
    column->addWidget(m_hint);
    column->addLayout(buttons);
    m_panel->setAutoFillBackground(true);
    m_panel->setPalette(QGuiApplication::palette());
    m_panel->setCursor(Qt::ArrowCursor);
    m_panel->hide();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_panel);
    m_message = MeasuringText;
}

CheckScreen::~CheckScreen() = default;

QString CheckScreen::report() const
{
    return m_text->toPlainText();
}

void CheckScreen::keyPressEvent(QKeyEvent* event)
{
    // Every press goes through the clock, so that its moment is matched as the test screen's is.
    const std::optional<quint64> moment = m_clock.keyMoment(*event);
    if (moment && event->matches(QKeySequence::Copy) && m_panel->isVisible()) {
        copyReport();
    } else if (moment) {
        m_lastKey = event->key();
        m_keyMoment = *moment;
        if (m_lastKey == Qt::Key_Escape)
            close();
        else if (m_lastKey == Qt::Key_Space && !m_busy && m_panel->isVisible())
            QMetaObject::invokeMethod(this, &CheckScreen::answerSquares, Qt::QueuedConnection);
    }
    event->accept();
}

void CheckScreen::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    event->accept();
}

bool CheckScreen::focusNextPrevChild(bool)
{
    return true;
}

void CheckScreen::paintEvent(QPaintEvent*)
{
    if (!m_started) {
        m_started = true;
        // Queued, so that it runs once this first paint is on its way to the screen.
        QMetaObject::invokeMethod(this, &CheckScreen::startOnceOnScreen, Qt::QueuedConnection);
    }
    QPainter painter(this);
    if (!m_message.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(20, 20, -20, -20),
            Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap, m_message);
    }
    if (m_squareShown)
        painter.fillRect(toLogical(m_square), m_squareColour);
}

void CheckScreen::startOnceOnScreen()
{
    syncDisplay();
    measure();
}

void CheckScreen::setMessage(const QString& text)
{
    m_message = text;
    repaint();
}

quint64 CheckScreen::showSquare(const QColor& colour)
{
    m_squareShown = colour != Qt::black;
    m_squareColour = colour;
    return m_clock.showArea(
        m_square, colour, [&] { repaint(toLogical(m_square).toAlignedRect()); });
}

// The simple reaction's square, in the middle of the screen, presented for one frame after
// another: the clock waits for each square's frame before the next is asked for.
std::vector<PresentedSquare> CheckScreen::presentSquares()
{
    const QSize screen = nativeScreenSize(*QGuiApplication::primaryScreen());
    m_square
        = stimulusSquare(simpleStimulusX(screen), simpleStimulusY(screen), stimulusHalf(screen));
    std::vector<PresentedSquare> squares;
    const quint64 end = m_clock.microTicks() + MostMeasuringMicros;
    for (int i = 0; i < FramesMeasured && !m_closing && m_clock.microTicks() < end; ++i) {
        const quint64 requested = m_clock.microTicks();
        squares.push_back({ requested, showSquare(FrameColours[i % 2]) });
        m_clock.processEvents();
    }
    return squares;
}

void CheckScreen::measure()
{
    m_busy = true;
    m_runConditions.emplace();
    m_figures.timerWaitMs = timerWaitMs(m_clock);
    m_figures.priority = m_clock.tryWaitPriority();
    const int fallbacksBefore = m_clock.ways().onsetFallbacks;
    m_figures.frames = frameFigures(presentSquares());
    // Read after the squares: a way that learns from the first presents has learnt by now.
    m_figures.ways = m_clock.ways();
    m_figures.ways.onsetFallbacks -= fallbacksBefore;
    // A closing window is hidden: nothing of it is presented any more.
    if (!m_closing)
        showSquare(Qt::black);
    m_runConditions.reset();
    m_busy = false;
    if (m_closing)
        return;
    m_figures.accessibility = QAccessible::isActive();
    m_figures.screenHz = screenHz();
    showReport();
}

void CheckScreen::showReport()
{
    const QChar separator = decimalSeparator();
    m_text->setPlainText(
        reportText(m_figures, verdictOf(m_figures, separator), m_answersMs, separator));
    m_message.clear();
    m_panel->show();
    setCursor(Qt::ArrowCursor);
}

// Waits `ms` with nothing on the screen but the message: false where the window is closing.
bool CheckScreen::waitQuietly(quint32 ms)
{
    const quint32 deadline = m_clock.tickCount() + ms;
    while (!m_closing && qint32(deadline - m_clock.tickCount()) > 0)
        m_clock.waitForEvents(deadline);
    return !m_closing;
}

// One square after a delay the examiner cannot foresee; the time from its onset to the space
// bar's press, nothing where Esc ended it. A press before the square answers nothing.
std::optional<double> CheckScreen::answerOneSquare()
{
    if (!waitQuietly(1500 + QRandomGenerator::global()->bounded(1500)))
        return std::nullopt;
    m_lastKey = 0;
    const quint64 onset = showSquare(Qt::white);
    {
        TimedKeyWait wait(m_clock);
        // Timed as the test screen times a reaction; a press before the onset answers nothing.
        while (!m_closing && m_lastKey != Qt::Key_Escape
            && !(m_lastKey == Qt::Key_Space && !isFalseStart(onset, m_keyMoment)))
            m_clock.awaitKey();
    }
    if (m_closing)
        return std::nullopt;
    const std::optional<quint32> time = reactionMilliseconds(onset, m_keyMoment);
    showSquare(Qt::black);
    if (m_lastKey != Qt::Key_Space || !time)
        return std::nullopt;
    return double(*time);
}

void CheckScreen::answerSquares()
{
    if (m_busy || m_closing)
        return;
    m_busy = true;
    m_panel->hide();
    setCursor(Qt::BlankCursor);
    setMessage(AnswerText);
    m_runConditions.emplace();
    std::vector<double> answers;
    for (int i = 0; i < SquaresAnswered; ++i) {
        const std::optional<double> answer = answerOneSquare();
        if (!answer)
            break;
        answers.push_back(*answer);
    }
    m_runConditions.reset();
    m_busy = false;
    if (m_closing)
        return;
    if (!answers.empty())
        m_answersMs = answers;
    showReport();
}

void CheckScreen::copyReport()
{
    QGuiApplication::clipboard()->setText(report());
}

void CheckScreen::saveReport()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz raport"),
        QStringLiteral("pomiar-czasu.txt"), QStringLiteral("Plik tekstowy (*.txt)"));
    if (path.isEmpty())
        return;
    try {
        writeFileWhole(path, report().toUtf8());
    } catch (const Error& e) {
        showErrorBox(this, QStringLiteral("Nie zapisano pliku %1: %2").arg(path, e.message()));
    }
}
