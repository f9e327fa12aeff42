/*
 * Drives the calculator window TForm1 with simulated mouse and keyboard input and checks its
 * layout, focus handling, result messages and shutdown. A form is built in init and destroyed in
 * cleanup, so no test inherits the state of another. The usual path chooses a list row and an age
 * button, types a result and presses the calculate button, while a polling timer reads the message
 * box and closes it. That timer has to be armed before the press, because the box may open and
 * block inside the click itself.
 */
#include "Kalk.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The one message expected for empty, malformed and out-of-range input alike.
const QString Refusal = QStringLiteral("Musisz podać liczbę");

// What the next modal information box showed; it is answered with a key.
struct BoxReply
{
    // All fields are filled within one timer callback, so a caller that finds this true can read
    // the others too.
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
};

// Waits for the next modal message box (also one opened later by a delayed click), records it
// and closes it with the given key.
std::shared_ptr<BoxReply> answerNextBox(Qt::Key key = Qt::Key_Return)
{
    // Owned jointly by the caller and the timer's lambda, so the record stays valid even if the
    // box appears after the caller has dropped it.
    auto reply = std::make_shared<BoxReply>();
    // Has no parent and deletes itself only after meeting a box, so each call must be followed by
    // something that opens one. Otherwise the poll lives on and answers a box of a later test.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Timers also fire in the nested event loop of a modal box, which lets this callback close a
    // box whose opening call has not returned yet.
    QObject::connect(poll, &QTimer::timeout, [poll, reply, key] {
        // Null when no modal widget is active and also when the active one is not a message box;
        // the next tick then tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the key is sent, since handling the key may run events and a second tick
        // would record and answer again. Deletion is deferred because the timer is still emitting
        // the signal that called this lambda.
        poll->stop();
        poll->deleteLater();
        reply->seen = true;
        reply->caption = box->windowTitle();
        reply->text = box->text();
        reply->icon = box->icon();
        reply->buttonCount = int(box->buttons().size());
        // Comes last because the box may be gone once the key is handled.
        QTest::keyClick(box, key);
    });
    poll->start();
    return reply;
}

// For "Krzyżowy", "16 lat i starsi" and 0 this gives "Krzyżowy;  16 lat i starsi", an empty line
// and "Wynik w pkt. =  0". The double blanks are part of the compared text.
QString resultMessage(const QString& test, const QString& ageGroup, int points)
{
    return test + ";  " + ageGroup + "\n\nWynik w pkt. =  " + QString::number(points);
}

} // namespace

// Qt Test runs the private slots: init and cleanup around each test function and each of its data
// rows, and a slot ending in _data before the test it belongs to. The helpers are not slots, so
// they are not run as tests.
class TestKalk : public QObject
{
    Q_OBJECT
private:
    // The form reads this through the lambda given to it in init, so a change reaches a form that
    // is already open.
    QChar separator = u',';
    std::unique_ptr<TForm1> form;

    // visualItemRect gives viewport coordinates and the viewport receives the mouse events, so the
    // click goes there and not to the list widget itself.
    void chooseTest(int row)
    {
        const QRect item = form->ListBox1->visualItemRect(form->ListBox1->item(row));
        QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {}, item.center());
    }
    // Expects 12, 14 or 16; any number other than 12 and 14 gives Lat16.
    QRadioButton* ageButton(int ageGroup) const
    {
        return ageGroup == 12 ? form->Lat12 : ageGroup == 14 ? form->Lat14 : form->Lat16;
    }
    // Uses key events instead of setText, so the edit handles the text as it does a user's typing.
    // If the final comparison fails, the test is marked as failed but only this helper returns.
    void typeResult(const QString& text)
    {
        form->Edit1->setFocus();
        form->Edit1->selectAll();
        // In an empty edit nothing is selected and the key changes nothing, so the helper also
        // works for the first result.
        QTest::keyClick(form->Edit1, Qt::Key_Delete);
        QTest::keyClicks(form->Edit1, text);
        QCOMPARE(form->Edit1->text(), text);
    }
    std::shared_ptr<BoxReply> pressCalculate()
    {
        auto reply = answerNextBox();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // QTRY_VERIFY contains a return without a value, which a function with a result cannot
        // hold, so the lambda takes it. After a timeout the test counts as failed and the reply
        // still has its initial values.
        [&] { QTRY_VERIFY(reply->seen); }();
        return reply;
    }
    // Also true for a focused empty edit, where both texts are empty; the row "empty" of
    // calculation depends on this.
    bool editHasFocusWithAllSelected() const
    {
        return QApplication::focusWidget() == form->Edit1
            && form->Edit1->selectedText() == form->Edit1->text();
    }

private slots:
    void init()
    {
        separator = u',';
        form = std::make_unique<TForm1>([this] { return separator; });
        form->show();
        form->activateWindow();
        // Without an active window there is no focus widget, and the focus checks could not work.
        // If this fails, Qt Test does not run the test function.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void startState()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Kalkulator KAMT"));
        QCOMPARE(form->size(), QSize(382, 243));
        // Minimum and maximum equal to the current size mean that the window cannot be resized.
        QCOMPARE(form->minimumSize(), QSize(382, 243));
        QCOMPARE(form->maximumSize(), QSize(382, 243));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(0xE3, 0xE3, 0xE3));

        QVERIFY(form->Lat12->isChecked());
        QVERIFY(!form->Lat14->isChecked() && !form->Lat16->isChecked());
        QCOMPARE(form->ListBox1->count(), 6);
        QCOMPARE(form->ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(
            form->ListBox1->selectedItems(), QList<QListWidgetItem*> { form->ListBox1->item(0) });
        QVERIFY(form->Edit1->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        // Nothing has been scored yet, so no norm row has been loaded.
        QCOMPARE(form->scorer().Thresholds(), (std::array<float, 6> {}));
    }

    void centredOnScreen()
    {
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        // manhattanLength adds the horizontal and vertical distance, so one pixel off in both
        // directions still passes.
        QVERIFY((form->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label3") << "Label3" << QRect(16, 8, 83, 16) << "Wpisz wynik";
        QTest::newRow("Edit1") << "Edit1" << QRect(16, 32, 81, 24) << "";
        // Captions are compared with their ampersand. It makes Alt+P the shortcut here and Alt+Z
        // the one of Button2, and later tests use both.
        QTest::newRow("Button1") << "Button1" << QRect(144, 8, 97, 49) << "&Przelicz";
        QTest::newRow("Button2") << "Button2" << QRect(296, 8, 75, 25) << "&Zakończ";
        QTest::newRow("Label1") << "Label1" << QRect(16, 80, 84, 16) << "Zaznacz test";
        QTest::newRow("ListBox1") << "ListBox1" << QRect(16, 104, 169, 105) << "";
        QTest::newRow("Label2") << "Label2" << QRect(200, 80, 156, 16) << "Zaznacz grupę wiekową";
        QTest::newRow("Lat12") << "Lat12" << QRect(208, 112, 113, 17) << "12 lat i młodsi";
        QTest::newRow("Lat14") << "Lat14" << QRect(208, 144, 113, 25) << "13, 14 i 15 lat";
        QTest::newRow("Lat16") << "Lat16" << QRect(208, 184, 113, 25) << "16 lat i starsi";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        // The data function runs before init, when there is no form to point into, so the rows
        // carry names and this map turns them into widgets.
        const QMap<QString, QWidget*> controls {
            { "Label3", form->Label3 },
            { "Edit1", form->Edit1 },
            { "Button1", form->Button1 },
            { "Button2", form->Button2 },
            { "Label1", form->Label1 },
            { "ListBox1", form->ListBox1 },
            { "Label2", form->Label2 },
            { "Lat12", form->Lat12 },
            { "Lat14", form->Lat14 },
            { "Lat16", form->Lat16 },
        };
        QWidget* control = controls.value(name);
        QCOMPARE(control->parentWidget(), form.get());
        QCOMPARE(control->geometry(), geometry);
        QVERIFY(control->isVisible());
        // Read by property name because these widgets share no base class with a text function.
        // The list has no such property and gives an empty string, which is why its row expects
        // one.
        QString text = control->property("text").toString();
        QCOMPARE(text, caption);
    }

    void fonts()
    {
        // pixelSize returns -1 for a font set in points, so the check also shows that the size was
        // set in pixels.
        struct Look
        {
            QWidget* control;
            int pixels;
            bool bold;
        };
        const QList<Look> looks {
            { form.get(), 11, false },
            { form->Label3, 11, true },
            { form->Label1, 11, true },
            { form->Label2, 11, true },
            { form->Edit1, 13, true },
            { form->Button1, 11, true },
            { form->Button2, 11, false },
            { form->ListBox1, 13, false },
            { form->Lat12, 13, false },
            { form->Lat14, 13, false },
            { form->Lat16, 13, false },
        };
        for (const Look& look : looks) {
            QCOMPARE(look.control->font().pixelSize(), look.pixels);
            QCOMPARE(look.control->font().bold(), look.bold);
        }
        QCOMPARE(form->Edit1->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(form->ListBox1->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void listShowsAllTestsInRowsOf16Pixels()
    {
        const QStringList expected { "Reakcja prosta", "Reakcja złożona", "Piórkowski", "Krzyżowy",
            "Podzielność uwagi", "Orientacja - postrzeganie" };
        const QRect viewport = form->ListBox1->viewport()->rect();
        for (int row = 0; row < 6; ++row) {
            QListWidgetItem* item = form->ListBox1->item(row);
            QCOMPARE(item->text(), expected[row]);
            const QRect rect = form->ListBox1->visualItemRect(item);
            QCOMPARE(rect.height(), 16);
            // All rows must fit without scrolling: six rows of 16 pixels take 96 of the list's
            // 105. The right edge is not checked, so a row may be wider than the viewport.
            QVERIFY(viewport.contains(rect.topLeft()) && rect.bottom() <= viewport.bottom());
        }
    }

    void tabOrder()
    {
        const QList<QWidget*> order { form->Edit1, form->ListBox1, form->Lat12, form->Lat14,
            form->Lat16, form->Button1, form->Button2 };
        QWidget* widget = form->Edit1;
        // Runs one step past the last widget, where 7 % 7 = 0 expects the edit again and so shows
        // that the chain is closed.
        for (qsizetype i = 1; i <= order.size(); ++i) {
            // Skips widgets without a focus policy, such as labels, and the form, which is a
            // member of its own focus chain.
            do
                widget = widget->nextInFocusChain();
            while (widget->focusPolicy() == Qt::NoFocus || widget == form.get());
            QCOMPARE(widget, order[i % order.size()]);
        }

        // The keyboard visits the checked age group only, as in any radio group.
        QList<QWidget*> visited;
        // Five presses make a full round: list, checked age button, the two push buttons and back
        // to the edit. Each key goes to the widget that the previous one focused.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited,
            (QList<QWidget*> {
                form->ListBox1, form->Lat12, form->Button1, form->Button2, form->Edit1 }));
    }

    void calculation_data()
    {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("test");
        QTest::addColumn<int>("ageGroup");
        QTest::addColumn<QString>("message");
        const QChar comma(u',');
        const QChar point(u'.');
        const QStringList tests { "Reakcja prosta", "Reakcja złożona", "Piórkowski", "Krzyżowy",
            "Podzielność uwagi", "Orientacja - postrzeganie" };
        const QString age12 = "12 lat i młodsi";
        const QString age14 = "13, 14 i 15 lat";
        const QString age16 = "16 lat i starsi";

        // 0,25 lies between the second and third threshold of this row, 0.24 and 0.26, which is
        // worth 4 points.
        QTest::newRow("decimal comma")
            << comma << "0,25" << 0 << 12 << resultMessage(tests[0], age12, 4);
        QTest::newRow("typed threshold equals it")
            << comma << "0,21" << 0 << 12 << resultMessage(tests[0], age12, 5);
        QTest::newRow("decimal point where comma is used") << comma << "0.25" << 0 << 12 << Refusal;
        QTest::newRow("decimal point where point is used")
            << point << "0.25" << 0 << 12 << resultMessage(tests[0], age12, 4);
        QTest::newRow("comma where point is used") << point << "0,25" << 0 << 12 << Refusal;
        QTest::newRow("empty") << comma << "" << 0 << 12 << Refusal;
        QTest::newRow("letters") << comma << "abc" << 2 << 14 << Refusal;
        QTest::newRow("blank inside number") << comma << "1 000" << 2 << 14 << Refusal;
        // The blanks do not disturb the number, and calculation also checks that the edit still
        // holds them afterwards.
        QTest::newRow("blanks around")
            << comma << " 80 " << 4 << 12 << resultMessage(tests[4], age12, 5);
        // 1e39 exceeds the largest float, about 3.4e38, and is refused. 1e38 in the next row still
        // fits and scores 6, because higher is better in test 4.
        QTest::newRow("beyond single precision") << comma << "1e39" << 4 << 12 << Refusal;
        QTest::newRow("large exponent")
            << comma << "1e38" << 4 << 16 << resultMessage(tests[4], age16, 6);
        QTest::newRow("complex reaction, last threshold")
            << comma << "0,6" << 1 << 14 << resultMessage(tests[1], age14, 1);
        QTest::newRow("Krzyżowy above the last threshold")
            << comma << "117,5" << 3 << 16 << resultMessage(tests[3], age16, 0);
        QTest::newRow("orientation below the last threshold")
            << comma << "37,9" << 5 << 16 << resultMessage(tests[5], age16, 0);
        // Lower is better in tests 0 to 3 and higher is better in tests 4 and 5, so -1 gets the
        // full 6 points in the first four and 0 in the last two.
        for (int test = 0; test < 6; ++test)
            QTest::addRow("minus one, test %d", test)
                << comma << "-1" << test << 14
                << resultMessage(tests[test], age14, test < 4 ? 6 : 0);
    }
    void calculation()
    {
        QFETCH(QChar, sep);
        QFETCH(QString, typed);
        QFETCH(int, test);
        QFETCH(int, ageGroup);
        QFETCH(QString, message);
        separator = sep;
        chooseTest(test);
        QTest::mouseClick(ageButton(ageGroup), Qt::LeftButton);
        QVERIFY(ageButton(ageGroup)->isChecked());
        typeResult(typed);

        const auto reply = pressCalculate();
        QCOMPARE(reply->text, message);
        QCOMPARE(reply->caption, QStringLiteral("Information"));
        QCOMPARE(reply->icon, QMessageBox::Information);
        QCOMPARE(reply->buttonCount, 1);
        // Retried because the focus may return only some events after the box has closed.
        QTRY_VERIFY(editHasFocusWithAllSelected());
        QCOMPARE(form->Edit1->text(), typed);
    }

    void altPCalculatesAndEditIsReadyForTheNextResult()
    {
        typeResult("0,25");
        // Escape closes the box as well, because a message box with a single button treats it as
        // the escape button.
        auto reply = answerNextBox(Qt::Key_Escape);
        QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(reply->seen);
        QCOMPARE(reply->text, resultMessage("Reakcja prosta", "12 lat i młodsi", 4));
        QTRY_VERIFY(editHasFocusWithAllSelected());
        // The old text is fully selected, so the typed characters replace it instead of following
        // it.
        QTest::keyClicks(QApplication::focusWidget(), "0,3");
        QCOMPARE(form->Edit1->text(), QStringLiteral("0,3"));
    }

    void refusalReturnsToTheEdit()
    {
        typeResult("zero");
        QCOMPARE(pressCalculate()->text, Refusal);
        QTRY_VERIFY(editHasFocusWithAllSelected());
        // Refused text must be selected too: typing then leaves "12" and not "zero12".
        QTest::keyClicks(QApplication::focusWidget(), "12");
        QCOMPARE(form->Edit1->text(), QStringLiteral("12"));
    }

    void separatorIsReadAtEachPress()
    {
        typeResult("0.25");
        QCOMPARE(pressCalculate()->text, Refusal);
        // Changed while the form is open, so the same text that was refused with a comma is now
        // read as 0.25.
        separator = u'.';
        QCOMPARE(pressCalculate()->text, resultMessage("Reakcja prosta", "12 lat i młodsi", 4));
    }

    void enterAndEscapeDoNothing()
    {
        typeResult("0,25");
        // Armed although no box is expected: it records one that appears by mistake and closes it,
        // so the test cannot hang on it.
        auto reply = answerNextBox();
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        QTest::keyClick(form->Edit1, Qt::Key_Enter);
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
        // Leaves time for up to 60 ticks of the 5 ms poll, so a box opened with a delay is noticed
        // too.
        QTest::qWait(300);
        QVERIFY(!reply->seen);
        QVERIFY(form->isVisible());
        // "0,25" is a valid result, so scoring it would have loaded a row; zeros show that no
        // scoring took place, not even one without a box.
        QCOMPARE(form->scorer().Thresholds(), (std::array<float, 6> {}));
        // In a QDialog an auto-default button reacts to Enter, so both properties have to be off.
        QVERIFY(!form->Button1->isDefault() && !form->Button1->autoDefault());
        QVERIFY(!form->Button2->isDefault() && !form->Button2->autoDefault());
        // Leave no poll behind for the next test.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTRY_VERIFY(reply->seen);
    }

    void clickIntoEditSelectsAll()
    {
        typeResult("123,5");
        // Leaves the cursor inside the text with nothing selected, so the selection checked below
        // can only come from the click.
        form->Edit1->setCursorPosition(2);
        QVERIFY(!form->Edit1->hasSelectedText());
        QTest::mouseClick(form->Edit1, Qt::LeftButton, {}, QPoint(5, 12));
        QTRY_COMPARE(form->Edit1->selectedText(), QStringLiteral("123,5"));
        // A second click inside the selection: the press clears it, the click selects all again.
        QTest::mouseClick(form->Edit1, Qt::LeftButton, {}, QPoint(10, 12));
        QTRY_COMPARE(form->Edit1->selectedText(), QStringLiteral("123,5"));
    }

    void reactivationSelectsAll()
    {
        typeResult("42");
        form->Edit1->setCursorPosition(1);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Makes sure that the selection found at the end comes from the reactivation and is not a
        // leftover.
        QVERIFY(!form->Edit1->hasSelectedText());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTRY_VERIFY(editHasFocusWithAllSelected());
    }

    // A screen reader selects a row as Qt's accessibility does it: the selection is cleared,
    // then the new row selected, and the current row is not moved.
    void testSelectedByAnAssistiveTool()
    {
        // Makes row 0 current, and it stays so while row 2 is selected; the two must differ for
        // this test to tell them apart.
        chooseTest(0);
        form->ListBox1->clearSelection();
        form->ListBox1->item(2)->setSelected(true);
        QTest::qWait(10);
        QCOMPARE(
            form->ListBox1->selectedItems(), QList<QListWidgetItem*> { form->ListBox1->item(2) });
        typeResult("80");
        // 80 lies between the thresholds 75 and 83 of the selected test and gives 5. Scored by the
        // current row 0, whose last threshold is 0.33, it would give 0.
        QCOMPARE(pressCalculate()->text, resultMessage("Piórkowski", "12 lat i młodsi", 5));
    }

    void oneTestAlwaysSelected()
    {
        chooseTest(3);
        QCOMPARE(
            form->ListBox1->selectedItems(), QList<QListWidgetItem*> { form->ListBox1->item(3) });
        const QRect item = form->ListBox1->visualItemRect(form->ListBox1->item(3));
        // Ctrl with a click or with Space normally deselects a selected row. The checks are
        // retried to allow for a selection that is restored by a later event.
        QTest::mouseClick(
            form->ListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier, item.center());
        QTRY_COMPARE(
            form->ListBox1->selectedItems(), QList<QListWidgetItem*> { form->ListBox1->item(3) });
        QTest::keyClick(form->ListBox1, Qt::Key_Space, Qt::ControlModifier);
        QTRY_COMPARE(
            form->ListBox1->selectedItems(), QList<QListWidgetItem*> { form->ListBox1->item(3) });
        // Row 3 must still be the current row as well, or Down would not lead to row 4.
        QTest::keyClick(form->ListBox1, Qt::Key_Down);
        QCOMPARE(
            form->ListBox1->selectedItems(), QList<QListWidgetItem*> { form->ListBox1->item(4) });

        // The chosen test is the one scored.
        typeResult("60");
        QCOMPARE(pressCalculate()->text, resultMessage("Podzielność uwagi", "12 lat i młodsi", 4));
    }

    void oneAgeGroupAlwaysChecked()
    {
        QTest::mouseClick(form->Lat16, Qt::LeftButton);
        // The second click on the checked button must not uncheck it.
        QTest::mouseClick(form->Lat16, Qt::LeftButton);
        QVERIFY(form->Lat16->isChecked());
        QVERIFY(!form->Lat12->isChecked() && !form->Lat14->isChecked());
    }

    void closeButtonEndsTheProgram_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click") << false;
        QTest::newRow("Alt+Z") << true;
    }
    void closeButtonEndsTheProgram()
    {
        QFETCH(bool, byKey);
        // Runs the application's own loop, which ends when its last window closes.
        QTimer::singleShot(0, [&] {
            if (byKey)
                QTest::keyClick(form.get(), Qt::Key_Z, Qt::AltModifier);
            else
                QTest::mouseClick(form->Button2, Qt::LeftButton);
        });
        // If the window stays open, this ends the loop after 10 seconds with code 1, so the
        // comparison below fails instead of the test hanging.
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        safety.start(10000);
        // Blocks until the loop ends, and the queued click or key is delivered only inside it, so
        // both timers have to be set up before this call.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form->isVisible());
    }
};

// Creates the QApplication that widgets need before it runs the tests.
QTEST_MAIN(TestKalk)
#include "tst_kalk.moc"
