#pragma once

// The timing check's one window: the test screen's black full-screen window, timed by the same
// clock attached the same way, which presents a few hundred squares one frame after another,
// then shows the report over itself; from there the examiner may answer a few squares with the
// space bar, as an examinee would.

#include "CheckFigures.h"
#include "desktop/RunConditions.h"

#include <QColor>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class SystemClock;

class CheckScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CheckScreen(SystemClock& clock);
    ~CheckScreen() override;

    // The report as shown, for copying and saving.
    QString report() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void startOnceOnScreen();
    void measure();
    std::vector<PresentedSquare> presentSquares();
    void answerSquares();
    std::optional<double> answerOneSquare();
    bool waitQuietly(quint32 ms);
    quint64 showSquare(const QColor& colour);
    void showReport();
    void copyReport();
    void saveReport();
    void setMessage(const QString& text);

    SystemClock& m_clock;
    QWidget* m_panel;
    QPlainTextEdit* m_text;
    QLabel* m_hint;
    QString m_message; // painted at the top while the panel is hidden
    QRect m_square; // in the screen's pixels
    QColor m_squareColour = Qt::black;
    bool m_squareShown = false;
    bool m_started = false;
    bool m_busy = false; // squares are being shown: the report is not there to act on
    bool m_closing = false;
    int m_lastKey = 0;
    quint64 m_keyMoment = 0;
    CheckFigures m_figures;
    std::vector<double> m_answersMs;
    std::optional<RunConditions> m_runConditions;
};
