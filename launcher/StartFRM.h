#pragma once

// The kit's start window: a column of six buttons, each opening one fixed file of the
// launcher's own folder through the desktop's "open" action (platform/ShellOpen.h); the first
// button pops up the menu of the nine instructional films. The window reads no files and waits
// for nothing it opens.

#include "desktop/ShellOpen.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Opens a target with its second string: for a program its working folder.
    using Opener = std::function<void(const QString& target, const QString& secondString)>;

    // programDir is the folder every target is looked up in, ending in "/".
    explicit TForm1(Opener opener = &::shellOpen, const QString& programDir = executableDir(),
        QWidget* parent = nullptr);

    // The folder of the running executable, ending in "/".
    static QString executableDir();

    QString ProgramDir;

    QWidget* Panel1;
    QLabel* Label1;
    QWidget* Bevel1;
    QPushButton* btFilmy;
    QPushButton* btOpis;
    QPushButton* BitBtn1;
    QPushButton* BitBtn5;
    QPushButton* BitBtn2;
    QPushButton* BitBtn4;
    QMenu* pmFilmy;

    void FormCreate(const QString& programDir);
    void btFilmyClick();
    void btOpisClick();
    void BitBtn1Click();
    void BitBtn5Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void Wstp1Click();
    void Klawiatura1Click();
    void Uruchamianie1Click();
    void Reakcjaprosta1Click();
    void N2Reakcjazoona1Click();
    void N3Pirkowski1Click();
    void N4Krzyowy1Click();
    void N5Podzielnouwagi1Click();
    void N6Orintacjapostrzeganie1Click();

private:
    QPushButton* addButton(const char* name, const QString& caption, int top);
    void addFilm(const char* name, const QString& caption, void (TForm1::*handler)());
    void buildWindow();
    void openInProgramDir(const QString& name);
    void openFilm(const QString& name);

    Opener open;
};
