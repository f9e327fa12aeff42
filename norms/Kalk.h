#pragma once

// The norms calculator window. The examiner types a raw result into Edit1, picks the test in
// ListBox1 and the age group with Lat12/Lat14/Lat16, and presses "&Przelicz": Button1Click
// reads the number in the user's format, NormScorer turns it into 0 to 6 points, and an
// information box shows them. A text that is not a number gets one fixed refusal instead.

#include "NormScorer.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // decimalSeparator is asked at every calculation; the program passes the user's.
    explicit TForm1(std::function<QChar()> decimalSeparator, QWidget* parent = nullptr);

    const NormScorer& scorer() const { return Scorer; }

    QLabel* Label3;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Label1;
    QListWidget* ListBox1;
    QLabel* Label2;
    QRadioButton* Lat12;
    QRadioButton* Lat14;
    QRadioButton* Lat16;

    void Edit1Click();
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void FormCreate();
    std::optional<int> scoreTypedResult(int ageGroup, int testIndex);
    void keepOneTestSelected();
    void centreOnPrimaryScreen();
    void focusEdit1();

    std::function<QChar()> m_decimalSeparator;
    NormScorer Scorer;
    bool m_centred = false;
};
