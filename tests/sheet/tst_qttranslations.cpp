#include "desktop/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

// Qt's own dialogs speak the user's language: the file dialog every program of the kit opens
// reads in Polish on a Polish desktop, in English on an English one.
class TestQtTranslations : public QObject
{
    Q_OBJECT
private:
    // The texts of a save dialog's buttons (its accept and cancel buttons).
    static QStringList saveDialogButtons()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const auto* box = dialog.findChild<QDialogButtonBox*>();
        if (!box)
            return {};
        return { box->button(QDialogButtonBox::Save)->text(),
            box->button(QDialogButtonBox::Cancel)->text() };
    }

private slots:
    void fileDialogButtons_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("buttons");
        const QStringList polish { "&Zachowaj", "Anuluj" };
        const QStringList english { "&Save", "Cancel" };
        QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland) << true << polish;
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false
                                 << english;
        // As the programs call it: the desktop's own language (the run's LANG).
        const bool polishDesktop = QLocale::system().language() == QLocale::Polish;
        QTest::newRow("the desktop's language")
            << QLocale::system() << polishDesktop << (polishDesktop ? polish : english);
    }
    void fileDialogButtons()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, installed);
        QFETCH(QStringList, buttons);
        QCOMPARE(installQtTranslations(locale), installed);
        QCOMPARE(saveDialogButtons(), buttons);
    }

    // A second call replaces the first language: no Polish left under an English desktop.
    void laterCallReplaces()
    {
        QVERIFY(installQtTranslations(QLocale(QLocale::Polish)));
        installQtTranslations(QLocale(QLocale::English));
        QCOMPARE(saveDialogButtons().value(1), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
