/*
 * Checks the wording, caption, icon and closing keys of the program's message boxes. Two
 * table-driven tests call the text helpers directly, while the last two open real boxes. Each of
 * those queues a zero timer before opening its box, because the opening call must stay blocked
 * until the timer's lambda has found the box, copied what it shows into locals and pressed a key.
 * The comparisons with the expected values run mostly after that call has returned.
 */
#include "desktop/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void fullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Nie ma więcej danych"
                                << "Nie ma więcej danych.";
        QTest::newRow("digit") << "Range check error 1"
                               << "Range check error 1.";
        QTest::newRow("Polish letter") << QString::fromUtf8("Błąd") << QString::fromUtf8("Błąd.");
        QTest::newRow("full stop already") << "Done."
                                           << "Done.";
        // Only the end of the message counts: this one opens with a quote but ends in a letter, so
        // it gets its full stop.
        QTest::newRow("quote sorts below") << "'x' is not a valid integer value"
                                           << "'x' is not a valid integer value.";
        // A message ending in a quote or a blank stays as it is, and an empty one stays empty.
        QTest::newRow("ends in quote") << "Nie odnaleziono etykiety: 'a'"
                                       << "Nie odnaleziono etykiety: 'a'";
        QTest::newRow("ends in blank") << "Nie odnaleziono etykiety: "
                                       << "Nie odnaleziono etykiety: ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The directory goes, the first letter stays and the rest turns to lower case.
        QTest::newRow("reaction program") << "/opt/kit/KAMT_Odruch"
                                          << "Kamt_odruch";
        QTest::newRow("with extension") << "C:/Kit/NormyKAMT.exe"
                                        << "Normykamt";
        QTest::newRow("lower-case first letter kept") << "/x/start"
                                                      << "start";
    }
    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(path), title);
    }

    void errorBoxShowsStopIconAndTitle()
    {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Queued first, since nothing after showErrorBox runs while the box is open. Capturing by
        // reference works because the locals outlive that call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed check returns from the lambda only, not from the test.
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QCOMPARE(box->buttons().size(), 1);
            // Escape closes a box that has a single button.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        showErrorBox(nullptr, "Nie ma więcej danych");
        // The expected caption comes from the test program's own path, so renaming the executable
        // breaks nothing.
        QCOMPARE(caption, applicationTitle(QCoreApplication::applicationFilePath()));
        QCOMPARE(text, QStringLiteral("Nie ma więcej danych."));
        QCOMPARE(icon, QMessageBox::Critical);
    }

    void informationBoxClosesWithEnter()
    {
        QString caption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        showInformationBox(nullptr, "Musisz podać liczbę");
        QCOMPARE(caption, QStringLiteral("Information"));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
