/*
 * Drives TForm1 with simulated clicks, keys and menu choices and compares what it asks its opener
 * to open with the expected paths. Most cases use RecordingLauncher, whose opener only fills a
 * list, so no program starts. Two cases pass the real shellOpen instead, one with an empty folder
 * and one with the built kit. Tests that send keys first wait for the window to become active,
 * because shortcuts and focus depend on it.
 */
#include "StartFRM.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

// The launcher window: every command opens its fixed name in the launcher's folder, the films
// menu opens under its button, and the window looks as the examiners know it.
class tst_StartFRM : public QObject
{
    Q_OBJECT

public:
    // The ways a data row can work a control. Q_ENUM registers the type with Qt's meta-object
    // system, which lets it serve as a test data column.
    enum Trigger { Click, Accelerator, SpaceOnFocus, EnterOnFocus, MenuItem };
    Q_ENUM(Trigger)

private slots:
    void commandOpensItsTarget_data();
    void commandOpensItsTarget();
    void closeButtonEndsTheLauncher_data();
    void closeButtonEndsTheLauncher();
    void filmMenuOpensUnderTheButton_data();
    void filmMenuOpensUnderTheButton();
    void filmMenuIsTheButtonsContextMenu();
    void filmMenuListsTheFilmsInOrder();
    void windowLayout_data();
    void windowLayout();
    void windowLooksBlackWithWhiteHeader();
    void tabOrderStartsAtTheBatteryButton();
    void targetsAreFoundFromAnyCurrentFolder();
    void missingTargetsLeaveTheLauncherAsItWas();
    void startsTheCalculatorFromTheKitFolder();

private:
    using Call = QPair<QString, QString>;

    // A shown, active launcher whose opener only records what it was asked to open.
    struct RecordingLauncher
    {
        // The folder must end in a slash, as the expected targets are the folder and the file name
        // simply joined. The opener captures this, so the struct has to stay where it was built.
        explicit RecordingLauncher(const QString& programDir = QStringLiteral("/opt/kamt/"))
            : form(
                [this](const QString& target, const QString& second) {
                    calls.append({ target, second });
                },
                programDir)
        {
            form.show();
            form.activateWindow();
        }
        // Declared before the form so that it is built first and destroyed last; the opener can
        // then append to it for as long as the form exists.
        QList<Call> calls;
        TForm1 form;
    };
};

namespace {

// Finds the processes whose /proc/<pid>/exe link points at the program. The program must exist: a
// missing file yields an empty canonical path, and an unreadable link yields an empty target, so
// the two would match. The caller checks the file before calling.
QSet<qint64> processesRunning(const QString& program)
{
    // The kernel's exe link holds a resolved path, so the wanted path has to be resolved before
    // the two can be compared.
    const QString wanted = QFileInfo(program).canonicalFilePath();
    QSet<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        // Entries of /proc that are not processes, such as "self", fail the conversion and are
        // skipped.
        const qint64 pid = entry.toLongLong(&numeric);
        if (numeric && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)) == wanted)
            pids.insert(pid);
    }
    return pids;
}

// Clicks a menu's item as a hand does: the pointer enters the menu at its top edge and moves down
// to the item in small steps before the press. Newer menus (Qt 6.8) take a release as a choice
// only after the pointer has moved over them, so that the release of the click that opened the
// menu chooses nothing; a click at a point the pointer never moved to triggers nothing there.
void clickMenuItem(QMenu* menu, QAction* item)
{
    const QPoint target = menu->actionGeometry(item).center();
    const QPoint entry(target.x(), 1);
    // Multiplying before dividing makes the last move land exactly on the target. For an item
    // centred at (60, 100) the pointer goes from (60, 1) to (60, 13) and on to (60, 100), nine
    // moves in all.
    constexpr int steps = 8;
    for (int i = 0; i <= steps; ++i)
        QTest::mouseMove(menu, entry + (target - entry) * i / steps);
    QTest::mouseClick(menu, Qt::LeftButton, {}, target);
}

} // namespace

void tst_StartFRM::commandOpensItsTarget_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("second");

    struct Command
    {
        const char* row;
        Trigger trigger;
        // Object name looked up in the form: a push button, or for MenuItem rows an action of the
        // film menu.
        const char* control;
        // Read only for Accelerator rows; the others leave it 0.
        int key;
        const char* target;
        // Selects the second argument expected by the opener: the Film subfolder for films, the
        // launcher's folder for everything else.
        bool film;
    };
    const Command commands[] = {
        { "Opis testu, click", Click, "btOpis", 0, "Omowienie.html", false },
        { "Opis testu, Alt+O", Accelerator, "btOpis", Qt::Key_O, "Omowienie.html", false },
        { "battery, click", Click, "BitBtn1", 0, "KAMTdos.pif", false },
        { "battery, Alt+U", Accelerator, "BitBtn1", Qt::Key_U, "KAMTdos.pif", false },
        { "KAMT_Odruch, click", Click, "BitBtn5", 0, "KAMT_Odruch", false },
        { "KAMT_Odruch, Space", SpaceOnFocus, "BitBtn5", 0, "KAMT_Odruch", false },
        { "calculator, click", Click, "BitBtn2", 0, "NormyKAMT", false },
        { "calculator, Enter", EnterOnFocus, "BitBtn2", 0, "NormyKAMT", false },
        { "Wstęp", MenuItem, "Wstp1", 0, "Film/Pokaz_A.mpg", true },
        { "Klawiatura", MenuItem, "Klawiatura1", 0, "Film/Pokaz_B.mpg", true },
        { "Uruchamianie", MenuItem, "Uruchamianie1", 0, "Film/Pokaz_C.mpg", true },
        { "1 - Reakcja prosta", MenuItem, "Reakcjaprosta1", 0, "Film/Pokaz_1.mpg", true },
        { "2 - Reakcja złożona", MenuItem, "N2Reakcjazoona1", 0, "Film/Pokaz_2.mpg", true },
        { "3 - Piórkowski", MenuItem, "N3Pirkowski1", 0, "Film/Pokaz_3.mpg", true },
        { "4 - Krzyżowy", MenuItem, "N4Krzyowy1", 0, "Film/Pokaz_4.mpg", true },
        { "5 - Podzielność uwagi", MenuItem, "N5Podzielnouwagi1", 0, "Film/Pokaz_5.mpg", true },
        { "6 - Orientacja - postrzeganie", MenuItem, "N6Orintacjapostrzeganie1", 0,
            "Film/Pokaz_6.mpg", true },
    };
    // The second folder holds blanks, both kinds of quote and shell substitutions, so a path that
    // was quoted, split or expanded on its way to the opener would no longer compare equal.
    const QString dirs[] = { QStringLiteral("/opt/kamt/"),
        QStringLiteral("/home/ewa/My 'KAMT' \"kit\"; $(rm -rf x) `id`/") };
    for (const QString& dir : dirs) {
        for (const Command& c : commands) {
            // For /opt/kamt/ a film row expects "/opt/kamt/Film", without a closing slash, while
            // the other rows expect "/opt/kamt/" with it.
            const QString second = c.film ? dir + QStringLiteral("Film") : dir;
            QTest::addRow("%s in %s", c.row, qPrintable(dir))
                << dir << c.trigger << QString::fromLatin1(c.control) << c.key
                << dir + QString::fromLatin1(c.target) << second;
        }
    }
}

void tst_StartFRM::commandOpensItsTarget()
{
    QFETCH(QString, programDir);
    QFETCH(Trigger, trigger);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, target);
    QFETCH(QString, second);

    RecordingLauncher launcher(programDir);
    TForm1& form = launcher.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Null for MenuItem rows, where the name belongs to an action; that branch does not touch the
    // pointer.
    auto* button = form.findChild<QPushButton*>(control);

    switch (trigger) {
    case Click:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Accelerator:
        QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
        break;
    case SpaceOnFocus:
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        break;
    case EnterOnFocus:
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        break;
    case MenuItem: {
        QTest::mouseClick(form.btFilmy, Qt::LeftButton);
        // The menu must be on screen before clickMenuItem asks for an item's geometry and moves
        // the pointer over it.
        QTRY_VERIFY(form.pmFilmy->isVisible());
        QAction* item = form.pmFilmy->findChild<QAction*>(control);
        QVERIFY(item);
        clickMenuItem(form.pmFilmy, item);
        break;
    }
    }

    // Polls, so the opener may also be called a little after the input has been sent. Passing this
    // line guarantees the entry that first() reads next.
    QTRY_COMPARE(launcher.calls.size(), 1);
    QCOMPARE(launcher.calls.first(), Call(target, second));
    QVERIFY(form.isVisible());
}

void tst_StartFRM::closeButtonEndsTheLauncher_data()
{
    QTest::addColumn<bool>("byAccelerator");
    QTest::newRow("click") << false;
    QTest::newRow("Alt+K") << true;
}

void tst_StartFRM::closeButtonEndsTheLauncher()
{
    QFETCH(bool, byAccelerator);
    RecordingLauncher launcher;
    QVERIFY(QTest::qWaitForWindowActive(&launcher.form));

    if (byAccelerator)
        QTest::keyClick(&launcher.form, Qt::Key_K, Qt::AltModifier);
    else
        QTest::mouseClick(launcher.form.BitBtn4, Qt::LeftButton);

    // Closing shows as the window being hidden; the form object itself lives on until the test
    // returns, so it can still be queried.
    QTRY_VERIFY(!launcher.form.isVisible());
    QVERIFY(launcher.calls.isEmpty());
}

void tst_StartFRM::filmMenuOpensUnderTheButton_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::newRow("click") << Click;
    QTest::newRow("Alt+F") << Accelerator;
    QTest::newRow("Enter on the button") << EnterOnFocus;
    QTest::newRow("Space on the button") << SpaceOnFocus;
}

void tst_StartFRM::filmMenuOpensUnderTheButton()
{
    QFETCH(Trigger, trigger);
    RecordingLauncher launcher;
    TForm1& form = launcher.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));

    switch (trigger) {
    case Accelerator:
        QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
        break;
    case EnterOnFocus:
        form.btFilmy->setFocus();
        QTest::keyClick(form.btFilmy, Qt::Key_Return);
        break;
    case SpaceOnFocus:
        form.btFilmy->setFocus();
        QTest::keyClick(form.btFilmy, Qt::Key_Space);
        break;
    // Takes the Click row; MenuItem does not occur in this test's data.
    default:
        QTest::mouseClick(form.btFilmy, Qt::LeftButton);
    }

    QTRY_VERIFY(form.pmFilmy->isVisible());
    // The menu's top left corner belongs at the button's bottom left corner. The button sits at
    // (37, 68) and is 41 high, so that is (37, 109) in the form; the fixed point also catches a
    // button that has moved.
    const QPoint underButton = form.btFilmy->mapToGlobal(QPoint(0, form.btFilmy->height()));
    QCOMPARE(form.pmFilmy->pos(), underButton);
    QCOMPARE(underButton, form.mapToGlobal(QPoint(37, 109)));

    // Dismissing the menu opens nothing.
    QTest::keyClick(form.pmFilmy, Qt::Key_Escape);
    QTRY_VERIFY(!form.pmFilmy->isVisible());
    QVERIFY(launcher.calls.isEmpty());
}

void tst_StartFRM::filmMenuIsTheButtonsContextMenu()
{
    RecordingLauncher launcher;
    TForm1& form = launcher.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // A point inside the button, away from its bottom left corner, so a menu placed as for a click
    // would fail the position check.
    const QPoint pointer(150, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pointer, form.btFilmy->mapToGlobal(pointer));
    QApplication::sendEvent(form.btFilmy, &event);

    QTRY_VERIFY(form.pmFilmy->isVisible());
    QCOMPARE(form.pmFilmy->pos(), form.btFilmy->mapToGlobal(pointer));
}

void tst_StartFRM::filmMenuListsTheFilmsInOrder()
{
    RecordingLauncher launcher;
    QStringList captions;
    // The list includes separators, whose text is empty, so an added separator would fail the
    // comparison just as a changed caption or order would.
    for (const QAction* item : launcher.form.pmFilmy->actions())
        captions << item->text();
    const QStringList expected { "Wstęp", "Klawiatura", "Uruchamianie", "1 - Reakcja prosta",
        "2 - Reakcja złożona", "3 - Piórkowski", "4 - Krzyżowy", "5 - Podzielność uwagi",
        "6 - Orientacja - postrzeganie" };
    QCOMPARE(captions, expected);
}

void tst_StartFRM::windowLayout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("btFilmy") << "btFilmy"
                             << "&Filmy instruktażowe" << QRect(37, 68, 225, 41);
    QTest::newRow("btOpis") << "btOpis"
                            << "&Opis testu" << QRect(37, 116, 225, 41);
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "&Uruchomienie programu KAMT" << QRect(37, 164, 225, 41);
    QTest::newRow("BitBtn5") << "BitBtn5"
                             << "KAMT_Odruch (dla Windows)" << QRect(37, 212, 225, 41);
    QTest::newRow("BitBtn2") << "BitBtn2"
                             << "Kalkulator KAMT" << QRect(37, 260, 225, 41);
    // The first five buttons are 48 pixels apart, leaving gaps of 7. This one starts 56 below its
    // neighbour, which leaves a gap of 15.
    QTest::newRow("BitBtn4") << "BitBtn4"
                             << "&Koniec programu" << QRect(37, 316, 225, 41);
}

void tst_StartFRM::windowLayout()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    RecordingLauncher launcher;
    TForm1& form = launcher.form;
    auto* button = form.findChild<QPushButton*>(control);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), geometry);
    // A widget's geometry is relative to its parent, so the rectangles only mean something if the
    // parent is Panel1. The panel fills the form, which makes panel and form coordinates the same.
    QCOMPARE(button->parentWidget(), form.Panel1);

    QCOMPARE(form.windowTitle(), QStringLiteral("KAMT"));
    QCOMPARE(form.size(), QSize(298, 373));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.Panel1->geometry(), form.rect());
    QCOMPARE(form.Label1->geometry(), QRect(0, 0, 298, 48));
    QCOMPARE(form.Bevel1->geometry(), QRect(0, 48, 298, 3));

    const QRect screen = form.screen()->availableGeometry();
    // Whole-pixel centres get rounded, so a difference of one pixel in each direction is accepted.
    // The available geometry leaves out areas reserved by the desktop, such as a taskbar.
    QVERIFY((form.geometry().center() - screen.center()).manhattanLength() <= 2);
}

void tst_StartFRM::windowLooksBlackWithWhiteHeader()
{
    RecordingLauncher launcher;
    TForm1& form = launcher.form;
    // Renders the form into an image without reading the screen, so windows lying over it do not
    // matter. The pixel positions below match the layout at a device pixel ratio of 1.
    const QImage image = form.grab().toImage();

    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white)); // header
    // The colour comes from the form's palette rather than a constant, so the check holds under
    // different styles.
    QCOMPARE(image.pixel(2, 48), form.palette().color(QPalette::Dark).rgb()); // bevel's line
    QCOMPARE(image.pixelColor(2, 49), QColor(Qt::black));
    QCOMPARE(image.pixelColor(2, 200), QColor(Qt::black)); // panel beside the buttons
    // The calculator button ends at row 300 and the last button starts at 316, so row 310 lies
    // between them.
    QCOMPARE(image.pixelColor(150, 310), QColor(Qt::black)); // the gap before the last button
    // Inside btFilmy, which covers rows 68 to 108. The face colour depends on the style, so only
    // black is ruled out.
    QVERIFY(image.pixelColor(150, 90) != QColor(Qt::black)); // a button face

    // The bold header text needs two lines, and both fit the white strip.
    const QFontMetrics metrics(form.Label1->font());
    QVERIFY(form.Label1->font().bold());
    QVERIFY(form.Label1->wordWrap());
    QVERIFY(metrics.horizontalAdvance(form.Label1->text()) > form.Label1->width());
    QVERIFY(form.Label1->heightForWidth(298) <= 48);
    QCOMPARE(form.Label1->text(), QStringLiteral("Program testujący zdolności koordynacyjne"));
    QCOMPARE(form.Label1->alignment(), Qt::AlignCenter);
}

void tst_StartFRM::tabOrderStartsAtTheBatteryButton()
{
    RecordingLauncher launcher;
    TForm1& form = launcher.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.BitBtn1);

    QStringList order;
    // Six Tab presses for six buttons: the last one must come back to BitBtn1, which shows that
    // the chain is closed and that no other widget takes focus on the way.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(
        order, QStringList({ "BitBtn5", "BitBtn2", "BitBtn4", "btFilmy", "btOpis", "BitBtn1" }));
    // Moving the focus alone must not set off a command.
    QVERIFY(launcher.calls.isEmpty());
}

void tst_StartFRM::targetsAreFoundFromAnyCurrentFolder()
{
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // Changed before the form is built, so a folder taken from the current directory at
    // construction or at the click would give the wrong path.
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    QList<Call> calls;
    // No folder is passed here, so the form has to find its own; the checks below expect the
    // application's folder with a closing slash.
    TForm1 form([&](const QString& target, const QString& second) {
        calls.append({ target, second });
    });
    form.btOpisClick();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(before);

    const QString dir = QCoreApplication::applicationDirPath() + u'/';
    QCOMPARE(form.ProgramDir, dir);
    QCOMPARE(calls, QList<Call>({ { dir + QStringLiteral("Omowienie.html"), dir } }));
}

void tst_StartFRM::missingTargetsLeaveTheLauncherAsItWas()
{
    QTemporaryDir emptyKit;
    // The real opener with a folder that holds none of the targets, so each command below meets a
    // missing file.
    TForm1 form(&shellOpen, emptyKit.path() + u'/');
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The films button and the closing button are left out: one only opens the menu, and the other
    // would hide the window that is checked afterwards.
    for (QPushButton* button : { form.btOpis, form.BitBtn1, form.BitBtn5, form.BitBtn2 })
        QTest::mouseClick(button, Qt::LeftButton);
    // Triggers the actions directly, so the film commands run without the menu being opened.
    for (QAction* item : form.pmFilmy->actions())
        item->trigger();

    QVERIFY(form.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(
        QDir(emptyKit.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_StartFRM::startsTheCalculatorFromTheKitFolder()
{
    const QString kit = QStringLiteral(KAMT_KIT_DIR);
    const QString program = kit + QStringLiteral("/NormyKAMT");
    // The calculator is built separately, so its absence skips the test instead of failing it.
    // This also ensures that the file exists for processesRunning.
    if (!QFileInfo(program).isExecutable())
        QSKIP("NormyKAMT has not been built into the kit folder");

    // Calculators that were already running are recorded, so that they are neither counted as
    // started nor ended by the signal below.
    const QSet<qint64> before = processesRunning(program);
    TForm1 form(&shellOpen, kit + u'/');
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);

    QSet<qint64> started;
    // The assignment is part of the polled condition, so started is refreshed on each try and
    // holds the one new process when the wait succeeds. Up to ten seconds are allowed for a real
    // program to start.
    QTRY_VERIFY_WITH_TIMEOUT((started = processesRunning(program) - before).size() == 1, 10000);
    const qint64 pid = *started.begin();
    QVERIFY(form.isVisible());

    // Signal only the process this test started, then wait until it is gone so that no calculator
    // outlives the test.
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QTRY_VERIFY(!processesRunning(program).contains(pid));
}

QTEST_MAIN(tst_StartFRM)
#include "tst_startfrm.moc"
