#pragma once

// The test screen of the reaction program: a black full-screen window that talks to the
// examiner through white text in one memo and single key presses.
//
// Data flow: keys (FormKeyDown -> LastKey) and the tick counter reach every wait through the
// Clock seam -> the text menus (MainMenuLoop and the two sub-menus, all inside the one start
// timer event) -> a run (start prompt, delays, squares, timed keys) -> the run statistics ->
// the report in memWynik, closed with Esc -> back to the sub-menu.

#include "BasicRead.h"
#include "RunReport.h"
#include "desktop/RunConditions.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class Dialogs;
class QMenu;
class QPlainTextEdit;
class QTimer;

class TfrmTest : public QWidget
{
    Q_OBJECT
public:
    // The data file is read from `programDir` (by default the executable's folder).
    explicit TfrmTest(Clock& clock, Dialogs* dialogs = nullptr, const QString& programDir = {});
    ~TfrmTest() override;

    quint16 WaitKey();
    void WaitDelay(quint32 seconds);
    void ShowStartPrompt();
    void MainMenuLoop();
    void SimpleReactionMenu();
    void ComplexReactionMenu();
    void ChangeSignalCount(int current);
    void RunSimpleReaction(bool trial, int count);
    void RunComplexReaction(bool trial, int count);
    void DrawStimulus(int x, int y, int half, QColor colour);
    void ShowRunReport(ReactionKind kind, const QList<double>& times, int errorCount);
    void tmrStartTimer();

    // The separator of the report's numbers; the user's regional one unless a test pins it.
    void setDecimalSeparator(QChar separator) { m_separator = separator; }
    // The square on screen, if any, in the screen's pixels.
    std::optional<QRect> stimulus() const;

    QTimer* tmrStart;
    QPlainTextEdit* memWynik;
    quint16 LastKey = 0;
    // When the last key press reached the program, and when the last square drawn was on the
    // screen, on the clock's microTicks(): the two ends of a reaction time.
    quint64 LastKeyMoment = 0;
    quint64 StimulusMoment = 0;
    int SignalCount = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void startTimerOnceOnScreen();
    void FormCreate();
    void LoadDataFile();
    void FormKeyDown(quint16 key);
    using KeyCheck = std::function<bool(quint16)>;
    quint16 waitAnswer(
        int x, int y, int half, quint32 delay, const KeyCheck& answers, int& wrongKeys);
    std::optional<quint16> answerToThisShowing(const KeyCheck& answers, int& wrongKeys);
    void reactionMenu(ReactionKind kind);
    void startRun(ReactionKind kind, bool trial, int count);
    TBasicRead& reader();
    QSize screenSize() const;
    void setMemoText(const QString& text);
    void showMemoMenu(const QPoint& where);
    void showPointerOverMemo(bool shown);
    void pump(std::optional<quint32> deadline = std::nullopt);
    void throwIfClosing() const;

    Clock& m_clock;
    QMenu* m_memoMenu;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Dialogs& m_dialogs;
    QString m_programDir;
    QChar m_separator;
    QStringList DataLines;
    std::unique_ptr<TBasicRead> Reader;
    QString m_loadError;
    QRect m_stimulusRect;
    QColor m_stimulusColour = Qt::black;
    bool m_painted = false;
    bool m_closeRequested = false;
    // What the system is asked for while a run is on: from its start prompt to its last square.
    std::optional<RunConditions> m_runConditions;
};
