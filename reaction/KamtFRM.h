#pragma once

// The timer calibration console of the reaction program: a small window with a read-only
// console and a main menu whose one working command, "Testuj czas", compares the millisecond
// tick counter with the wall clock. The program creates it hidden and never shows it.
//
// Data flow: typed characters (FormKeyPress -> PendingKey) end the timed measurements -> the
// wall clock and the tick counter, both read through the Clock seam -> the standardization
// arithmetic and line texts (Calibration) -> lines appended to memConsole.

#include "Calibration.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class Clock;
class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

class TfrmKAMT : public QMainWindow
{
    Q_OBJECT
public:
    // When `mainWindow` closes, the console closes with it, ending any run, so that the
    // program can end.
    explicit TfrmKAMT(Clock& clock, QWidget* mainWindow = nullptr);

    void FormKeyPress(QChar key);
    QString TakeKey();
    void StandardizeTime();
    void Zakocz1Click();
    void Testujczas1Click();
    void TestWlasciwy1Click();

    // The separator of the console's numbers; the user's regional one unless a test pins it.
    void setDecimalSeparator(QChar separator) { m_separator = separator; }
    bool running() const { return m_running; }

    QMenuBar* mmKAMT;
    QMenu* Plik1;
    QAction* Zakocz1;
    QMenu* Testy1;
    QMenu* Reakcjaprosta1;
    QAction* TestWlasciwy1;
    QAction* Testprbny1;
    QMenu* Reakcjazoona1;
    QAction* Testwaciwy1;
    QAction* Testprbny2;
    QMenu* Pirkowski1;
    QAction* Testwaciwy2;
    QAction* Testprbny3;
    QMenu* Krzyowy1;
    QAction* Testwaciwy3;
    QAction* Testprbny4;
    QMenu* Podzielnouwagi1;
    QAction* Testwaciwy4;
    QAction* Testprbny5;
    QAction* Testprbny6;
    QAction* Testprbnyfigurywrogach1;
    QMenu* Orientacjapostrzeganie1;
    QAction* Testwaciwy5;
    QAction* Testprbny7;
    QAction* N2;
    QAction* Ustawienia1;
    QMenu* Narzdzia1;
    QAction* Testujczas1;
    QPlainTextEdit* memConsole;
    QString PendingKey;
    std::array<double, CalibrationMeasurements> Ratios {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Measurement
    {
        double seconds;
        qint32 ticks;
    };

    void FormCreate();
    void buildMenu();
    std::optional<double> standardizationPhase();
    void verificationPhase(double coefficient);
    Measurement promptedMeasurement(const QString& prompt);
    Measurement takeMeasurement();
    void waitForCharacter();
    void append(const QString& line);
    void append(const QStringList& lines);

    Clock& m_clock;
    QPointer<QWidget> m_mainWindow;
    QChar m_separator;
    bool m_running = false;
    bool m_stopRequested = false;
};
