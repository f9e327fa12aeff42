/*
 * Builds the launcher window and turns clicks into calls of one opener function. The constructor
 * runs buildWindow, which creates the controls through addButton and addFilm and connects them to
 * their handlers, and then FormCreate, which stores the folder. Apart from the button that pops up
 * the menu and the one that closes the window, a handler only names a file: openInProgramDir or
 * openFilm joins the name to ProgramDir and passes the path to the stored opener, with a folder as
 * second string. ProgramDir is read at each click, so it has to be set before the user can act.
 */
#include "StartFRM.h"

#include "TopLineBevel.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The programs of the kit under the platform's executable names.
#ifdef Q_OS_WIN
const QString programSuffix = QStringLiteral(".exe");
#else
const QString programSuffix;
#endif

QFont font(const QStringList& families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Stand-ins for the classic dialog font and the wider "System" font of the header.
QFont formFont()
{
    return font({ QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans") },
        11, false);
}

QFont headerFont()
{
    return font({ QStringLiteral("System"), QStringLiteral("DejaVu Sans") }, 13, true);
}

// Sets the colours of the two roles that a filled plain widget and its label text are painted
// with; the other roles keep their defaults.
QPalette solid(QColor background, QColor text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

TForm1::TForm1(Opener opener, const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , open(std::move(opener))
{
    // The controls come first; FormCreate only stores the folder, which the handlers need no
    // earlier than the first click.
    buildWindow();
    FormCreate(programDir);
}

QString TForm1::executableDir()
{
    // applicationDirPath() gives no closing slash and needs a living QApplication, so a window
    // built with the default folder has to come after it.
    return QApplication::applicationDirPath() + u'/';
}

void TForm1::buildWindow()
{
    setWindowTitle(QStringLiteral("KAMT"));
    // CustomizeWindowHint drops the default decorations, so the title bar gets just what is listed
    // here: a title, a system menu and a close button, without minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size has to be fixed before the controls are made: Panel1 takes its geometry from
    // rect(), and the header and the bevel take theirs from width().
    setFixedSize(298, 373);
    setFont(formFont());
    // Child widgets inherit this white on black, so the header sets its own palette below and
    // addButton puts the standard colours back.
    setPalette(solid(Qt::black, Qt::white));
    setAutoFillBackground(true);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());

    Label1 = new QLabel(QStringLiteral("Program testujący zdolności koordynacyjne"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, width(), 48);
    // Without the filled background the label's black text would stand on the black of the window.
    Label1->setAutoFillBackground(true);
    Label1->setPalette(solid(Qt::white, Qt::black));
    Label1->setFont(headerFont());
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Bevel1 = new TopLineBevel(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 48, width(), 3);

    // Created in tab order.
    btFilmy = addButton("btFilmy", QStringLiteral("&Filmy instruktażowe"), 68);
    btOpis = addButton("btOpis", QStringLiteral("&Opis testu"), 116);
    BitBtn1 = addButton("BitBtn1", QStringLiteral("&Uruchomienie programu KAMT"), 164);
    BitBtn5 = addButton("BitBtn5", QStringLiteral("KAMT_Odruch (dla Windows)"), 212);
    BitBtn2 = addButton("BitBtn2", QStringLiteral("Kalkulator KAMT"), 260);
    BitBtn4 = addButton("BitBtn4", QStringLiteral("&Koniec programu"), 316);

    connect(btFilmy, &QPushButton::clicked, this, &TForm1::btFilmyClick);
    connect(btOpis, &QPushButton::clicked, this, &TForm1::btOpisClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);

    // The menu has to exist before the first addFilm call, which appends to it; the items appear
    // in the order of the calls.
    pmFilmy = new QMenu(this);
    pmFilmy->setObjectName(QStringLiteral("pmFilmy"));
    addFilm("Wstp1", QStringLiteral("Wstęp"), &TForm1::Wstp1Click);
    addFilm("Klawiatura1", QStringLiteral("Klawiatura"), &TForm1::Klawiatura1Click);
    addFilm("Uruchamianie1", QStringLiteral("Uruchamianie"), &TForm1::Uruchamianie1Click);
    addFilm("Reakcjaprosta1", QStringLiteral("1 - Reakcja prosta"), &TForm1::Reakcjaprosta1Click);
    addFilm(
        "N2Reakcjazoona1", QStringLiteral("2 - Reakcja złożona"), &TForm1::N2Reakcjazoona1Click);
    addFilm("N3Pirkowski1", QStringLiteral("3 - Piórkowski"), &TForm1::N3Pirkowski1Click);
    addFilm("N4Krzyowy1", QStringLiteral("4 - Krzyżowy"), &TForm1::N4Krzyowy1Click);
    addFilm("N5Podzielnouwagi1", QStringLiteral("5 - Podzielność uwagi"),
        &TForm1::N5Podzielnouwagi1Click);
    addFilm("N6Orintacjapostrzeganie1", QStringLiteral("6 - Orientacja - postrzeganie"),
        &TForm1::N6Orintacjapostrzeganie1Click);

    // A right click on the button opens the same menu at the pointer. The signal gives a position
    // inside the button, while popup() expects a screen position.
    btFilmy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btFilmy, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { pmFilmy->popup(btFilmy->mapToGlobal(pos)); });

    // The window is not shown yet: Qt remembers this choice and gives the button the focus once
    // the window becomes active.
    BitBtn1->setFocus();
    if (const QScreen* screen = this->screen())
        setGeometry(QStyle::alignedRect(
            Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

// Places a button in the common column of Panel1, which owns it: 37 pixels from the left, 225 wide
// and 41 high, so only the top edge differs. A button at 68 ends at 109 and the next one starts at
// 116, which leaves a gap of 7.
QPushButton* TForm1::addButton(const char* name, const QString& caption, int top)
{
    auto* button = new QPushButton(caption, Panel1);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(37, top, 225, 41);
    // The black of the panel stays behind the buttons, not on them.
    QPalette palette = button->palette();
    const QPalette standard = QApplication::palette(button);
    palette.setColor(QPalette::Window, standard.color(QPalette::Window));
    palette.setColor(QPalette::WindowText, standard.color(QPalette::WindowText));
    button->setPalette(palette);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

// Appends one film to pmFilmy and has the item call the given member function on this window when
// it is chosen.
void TForm1::addFilm(const char* name, const QString& caption, void (TForm1::*handler)())
{
    QAction* item = pmFilmy->addAction(caption, this, handler);
    item->setObjectName(QString::fromLatin1(name));
}

void TForm1::FormCreate(const QString& programDir)
{
    // Kept as given, because the targets are made by plain joining: "/opt/kamt" without its
    // closing slash would turn "Omowienie.html" into "/opt/kamtOmowienie.html".
    ProgramDir = programDir;
}

void TForm1::btFilmyClick()
{
    // Opens the menu at the lower left corner of the button. popup() returns at once; the chosen
    // item calls its handler later.
    pmFilmy->popup(btFilmy->mapToGlobal(QPoint(0, btFilmy->height())));
}

void TForm1::openInProgramDir(const QString& name)
{
    open(ProgramDir + name, ProgramDir);
}

void TForm1::openFilm(const QString& name)
{
    // For a ProgramDir of "/opt/kamt/" and "Pokaz_1.mpg" the target is
    // "/opt/kamt/Film/Pokaz_1.mpg" and the second string "/opt/kamt/Film", here without a closing
    // slash.
    open(ProgramDir + QStringLiteral("Film/") + name, ProgramDir + QStringLiteral("Film"));
}

void TForm1::btOpisClick()
{
    openInProgramDir(QStringLiteral("Omowienie.html"));
}
void TForm1::BitBtn1Click()
{
    // This name carries its own extension on every platform, so programSuffix is not added.
    openInProgramDir(QStringLiteral("KAMTdos.pif"));
}
void TForm1::BitBtn5Click()
{
    openInProgramDir(QStringLiteral("KAMT_Odruch") + programSuffix);
}
void TForm1::BitBtn2Click()
{
    openInProgramDir(QStringLiteral("NormyKAMT") + programSuffix);
}
void TForm1::BitBtn4Click()
{
    close();
}

// The films before the tests carry letters, A to C; those of the tests carry the number shown in
// their menu caption, 1 to 6.
void TForm1::Wstp1Click()
{
    openFilm(QStringLiteral("Pokaz_A.mpg"));
}
void TForm1::Klawiatura1Click()
{
    openFilm(QStringLiteral("Pokaz_B.mpg"));
}
void TForm1::Uruchamianie1Click()
{
    openFilm(QStringLiteral("Pokaz_C.mpg"));
}
void TForm1::Reakcjaprosta1Click()
{
    openFilm(QStringLiteral("Pokaz_1.mpg"));
}
void TForm1::N2Reakcjazoona1Click()
{
    openFilm(QStringLiteral("Pokaz_2.mpg"));
}
void TForm1::N3Pirkowski1Click()
{
    openFilm(QStringLiteral("Pokaz_3.mpg"));
}
void TForm1::N4Krzyowy1Click()
{
    openFilm(QStringLiteral("Pokaz_4.mpg"));
}
void TForm1::N5Podzielnouwagi1Click()
{
    openFilm(QStringLiteral("Pokaz_5.mpg"));
}
void TForm1::N6Orintacjapostrzeganie1Click()
{
    openFilm(QStringLiteral("Pokaz_6.mpg"));
}
