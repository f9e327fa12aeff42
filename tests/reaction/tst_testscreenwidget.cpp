// The test screen as a real window: real key events, the real boxes and the start timer.

#include "ScriptedClock.h"
#include "SystemClock.h"
#include "TestFRM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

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

    // No pointer over the memo's text either, in menus, prompts and reports.
    void noPointerOverTheMemo()
    {
        SystemClock clock;
        TfrmTest form(clock, nullptr, m_dir.path());
        form.memWynik->setPlainText(QStringLiteral("KAMT Odruch"));
        form.memWynik->show();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint onText = form.memWynik->mapTo(&form, QPoint(20, 10));
        QTest::mouseMove(form.windowHandle(), onText);
        QTest::mouseMove(form.windowHandle(), onText + QPoint(5, 5));
        QTRY_COMPARE(form.windowHandle()->cursor().shape(), Qt::BlankCursor);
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
        QTimer::singleShot(10, &form, [&] { QTest::keyClick(&form, Qt::Key_1); });
        QTimer::singleShot(20, &form, [&] { QTest::keyClick(&form, Qt::Key_3); });
        bool dialogSeen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &form, [&] {
            if (qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                dialogSeen = true;
                form.close();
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
