// The test screen as a real window: real key events, the real boxes and the start timer.

#include "ScriptedClock.h"
#include "TestFRM.h"
#include "clock/SystemClock.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

namespace {

// What the examiner sees of the test screen now.
QString stageOf(const TfrmTest& form)
{
    if (form.stimulus())
        return QStringLiteral("square");
    if (!form.memWynik->isVisible())
        return QStringLiteral("delay");
    const QString memo = form.memWynik->toPlainText();
    if (memo.startsWith(QStringLiteral("KAMT Odruch")))
        return QStringLiteral("main menu");
    if (memo.startsWith(QStringLiteral("Reakcja")))
        return QStringLiteral("sub-menu");
    if (memo.contains(QStringLiteral("Start ->")))
        return QStringLiteral("start prompt");
    if (memo.startsWith(QStringLiteral("REAKCJA")))
        return QStringLiteral("report");
    return memo;
}

QString cursorName(Qt::CursorShape shape)
{
    switch (shape) {
    case Qt::BlankCursor:
        return QStringLiteral("none");
    case Qt::IBeamCursor:
        return QStringLiteral("I-beam");
    default:
        return QString::number(shape);
    }
}

// A point of the window on the memo's text: in line `line`, where `place` puts the text cursor.
QPoint onMemo(const TfrmTest& form, int line, QTextCursor::MoveOperation place)
{
    QTextCursor cursor(form.memWynik->document()->findBlockByNumber(line));
    cursor.movePosition(place);
    const QRect at = form.memWynik->cursorRect(cursor);
    return form.memWynik->viewport()->mapTo(&form, at.center());
}

// Answers the next modal box from inside its own event loop.
void whenModal(std::function<void(QWidget*)> answer)
{
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answer(modal);
    });
}

} // namespace

class TestTestScreenWidget : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QFile file(m_dir.filePath("dane.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("DaneReakcjaProsta: DATA 1");
    }

    void realKeyEventsReachLastKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 27;
        QTest::newRow("digit 1") << int(Qt::Key_1) << 0 << 49;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << 97;
        QTest::newRow("lower-case letter") << int(Qt::Key_Q) << 0 << int('Q');
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << 16;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << 116;
    }
    void realKeyEventsReachLastKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(form.LastKey), code);
        QCOMPARE(int(form.WaitKey()), code);
        QCOMPARE(int(form.LastKey), 0);
    }

    void blackFullScreenWithoutPointer()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->geometry());
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.cursor().shape(), Qt::BlankCursor);
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(form.memWynik->isHidden());
        // 20 of the screen's pixels, also on a scaled desktop.
        QCOMPARE(qRound(form.memWynik->font().pixelSize() * form.devicePixelRatioF()), 20);
        QVERIFY(form.memWynik->font().bold());
        const QFontInfo shown(form.memWynik->font());
        QVERIFY2(shown.fixedPitch(), qPrintable(shown.family()));
        QVERIFY(form.memWynik->isReadOnly());
        // The one-shot start timer runs about a second after the window is shown.
        QTRY_VERIFY(form.tmrStart->isActive());
        QVERIFY(form.tmrStart->isSingleShot());
        QCOMPARE(form.tmrStart->interval(), 1000);
        QCOMPARE(form.tmrStart->timerType(), Qt::PreciseTimer);
    }

    // The focus handling takes Tab and Shift+Tab: they never reach the form as keys.
    void tabAndShiftTabNeverArrive()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(int(form.LastKey), 0);
        // Of Shift+Tab only the Shift arrives, as a key of its own.
        QTest::keyClick(&form, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(int(form.LastKey), 16);
    }

    // The memo's own I-beam in the menus and the report; no pointer from the start prompt to the
    // end of the run, also where the mouse does not move when the prompt comes up. The pointer at
    // each stage is taken as it is when the stage begins, then after a move of the mouse.
    void pointerByStage()
    {
        QFile file(m_dir.filePath("dane.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("DaneReakcjaProstaProba: DATA 1, 0, 0, 0, 0");
        file.close();
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.tmrStart->disconnect(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* window = form.windowHandle();
        const QPoint middle = form.rect().center();
        QTest::mouseMove(window, middle);

        // The first trial is left with Esc at its first square, the second one ends in its
        // report; then the sub-menu and the main menu are left.
        QMap<QString, QSet<QString>> pointers;
        QMap<QString, int> visits;
        QString stage;
        int moves = 0;
        const auto shape = [&] { return cursorName(window->cursor().shape()); };
        QTimer look;
        connect(&look, &QTimer::timeout, &form, [&] {
            const QString now = stageOf(form);
            if (now != stage) {
                stage = now;
                ++visits[stage];
                const QString still = shape();
                QTest::mouseMove(window, middle + QPoint(++moves % 2 * 10, 0));
                pointers[stage] << still + QStringLiteral(", after a move ") + shape();
            }
            const int visit = visits.value(stage);
            if (stage == QLatin1String("main menu"))
                QTest::keyClick(&form, visit == 1 ? Qt::Key_1 : Qt::Key_Escape);
            else if (stage == QLatin1String("sub-menu"))
                QTest::keyClick(&form, visit <= 2 ? Qt::Key_2 : Qt::Key_Escape);
            else if (stage == QLatin1String("start prompt"))
                QTest::keyClick(&form, Qt::Key_Space);
            else if (stage == QLatin1String("square"))
                QTest::keyClick(&form,
                    visits.value("report") == 0 && visits.value("sub-menu") == 1 ? Qt::Key_Escape
                                                                                 : Qt::Key_Space);
            else if (stage == QLatin1String("report"))
                QTest::keyClick(&form, Qt::Key_Escape);
        });
        look.start(5);
        form.tmrStartTimer();
        look.stop();

        QCOMPARE(visits.value("sub-menu"), 3);
        QCOMPARE(visits.value("report"), 1);
        const QSet<QString> ibeam { QStringLiteral("I-beam, after a move I-beam") };
        const QSet<QString> none { QStringLiteral("none, after a move none") };
        QCOMPARE(pointers.value("main menu"), ibeam);
        QCOMPARE(pointers.value("sub-menu"), ibeam);
        QCOMPARE(pointers.value("start prompt"), none);
        QCOMPARE(pointers.value("delay"), none);
        QCOMPARE(pointers.value("square"), none);
        QCOMPARE(pointers.value("report"), ibeam);
    }

    // The report's text is selected with the mouse and copied through the memo's own menu,
    // while every key still goes to the test screen.
    void reportSelectedAndCopiedWithTheMouse()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.tmrStart->disconnect(&form);
        form.setDecimalSeparator(u',');
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* window = form.windowHandle();
        QGuiApplication::clipboard()->clear();

        QString unselectedEntry, entry;
        bool unselectedEnabled = true, enabled = false;
        int spaceSeen = 0;
        QWidget* focused = nullptr;
        QTimer::singleShot(50, &form, [&] {
            const QPoint lineStart = onMemo(form, 0, QTextCursor::StartOfBlock);
            const QPoint lineEnd = onMemo(form, 0, QTextCursor::EndOfBlock);
            // Nothing selected yet: the menu's one entry can do nothing.
            QTest::mouseClick(window, Qt::RightButton, {}, lineEnd);
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                unselectedEntry = menu->actions().constFirst()->text();
                unselectedEnabled = menu->actions().constFirst()->isEnabled();
                QTest::keyClick(menu, Qt::Key_Escape);
            }
            // The first line dragged over with the left button, then copied.
            QTest::mousePress(window, Qt::LeftButton, {}, lineStart);
            QTest::mouseMove(window, lineEnd);
            QTest::mouseRelease(window, Qt::LeftButton, {}, lineEnd);
            QTest::mouseClick(window, Qt::RightButton, {}, lineEnd);
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QAction* copy = menu->actions().constFirst();
                entry = copy->text();
                enabled = copy->isEnabled();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
            }
            // A key after all that reaches the form, not the memo (which would scroll on Space).
            focused = QApplication::focusWidget();
            QTest::keyClick(window, Qt::Key_Space);
            spaceSeen = form.LastKey;
            QTest::keyClick(window, Qt::Key_Escape);
        });
        form.ShowRunReport(ReactionKind::Simple, { 0.25, 0.312, 0.3 }, 0);

        QCOMPARE(unselectedEntry, QStringLiteral("Kopiuj"));
        QVERIFY(!unselectedEnabled);
        QCOMPARE(entry, QStringLiteral("Kopiuj"));
        QVERIFY(enabled);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("REAKCJA PROSTA - wyniki"));
        QCOMPARE(focused, &form);
        QCOMPARE(spaceSeen, 32);
    }

    // The start timer runs the whole program inside its slot, so the examiner's keys
    // are scheduled beforehand and land in the menus' own waits.
    void startTimerBringsUpTheMainMenu()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        QElapsedTimer sinceShown;
        qint64 menuAfter = -1;
        QStringList seen;
        const auto press = [&](int afterMs, Qt::Key key) {
            QTimer::singleShot(afterMs, &form, [&, key] {
                QCOMPARE(form.memWynik->geometry(), form.rect());
                seen << form.memWynik->toPlainText().section(u'\n', 0, 0);
                QTest::keyClick(&form, key);
            });
        };
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        connect(&watch, &QTimer::timeout, &form, [&] {
            if (menuAfter < 0 && form.memWynik->isVisible())
                menuAfter = sinceShown.elapsed();
        });
        watch.start(5);
        form.show();
        sinceShown.start();
        press(1200, Qt::Key_1);
        press(1300, Qt::Key_Escape);
        press(1400, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
        QVERIFY(!form.tmrStart->isActive());
        QVERIFY2(menuAfter >= 1000, qPrintable(QString::number(menuAfter)));
        QCOMPARE(seen,
            QStringList({ QStringLiteral("KAMT Odruch"), QStringLiteral("Reakcja prosta"),
                QStringLiteral("KAMT Odruch") }));
    }

    void countDialogTakesTheNewCount()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.SignalCount = 11;
        QString caption, prompt, shown;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            prompt = dialog->labelText();
            auto* edit = dialog->findChild<QLineEdit*>();
            shown = edit->selectedText();
            QCOMPARE(edit->maxLength(), 255);
            QTest::keyClicks(edit, "7");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        form.ChangeSignalCount(form.SignalCount);
        QCOMPARE(caption, QStringLiteral("Zmiana liczby sygnałów"));
        QCOMPARE(prompt, QStringLiteral("Podaj nową liczbę sygnałów"));
        QCOMPARE(shown, QStringLiteral("11"));
        QCOMPARE(form.SignalCount, 7);
    }

    void countOutOfRangeShowsInformation()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.SignalCount = 11;
        QString message, title;
        whenModal([&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            edit->setText("13");
            QTest::keyClick(edit, Qt::Key_Return);
            whenModal([&](QWidget* box) {
                message = qobject_cast<QMessageBox*>(box)->text();
                title = box->windowTitle();
                QTest::keyClick(box, Qt::Key_Escape);
            });
        });
        form.ChangeSignalCount(form.SignalCount);
        QCOMPARE(message, QStringLiteral("Musisz podać liczbę z przedziału <3, 12>"));
        QCOMPARE(title, QStringLiteral("Information"));
        QCOMPARE(form.SignalCount, 11);
    }

    void closeWhileTheCountDialogIsOpen()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Each key when its menu is up: two timed ones may come in the same pass on a busy
        // machine, the second overwriting the first.
        bool dialogSeen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &form, [&] {
            if (qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                dialogSeen = true;
                form.close();
            } else if (stageOf(form) == QLatin1String("main menu")) {
                QTest::keyClick(&form, Qt::Key_1);
            } else if (stageOf(form) == QLatin1String("sub-menu")) {
                QTest::keyClick(&form, Qt::Key_3);
            }
        });
        watch.start(5);
        form.tmrStartTimer(); // returns once everything has unwound
        QVERIFY(dialogSeen);
        QVERIFY(!form.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestTestScreenWidget)
#include "tst_testscreenwidget.moc"
