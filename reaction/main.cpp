#include "KamtFRM.h"
#include "TestFRM.h"
#include "clock/SystemClock.h"
#include "desktop/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installQtTranslations();
    SystemClock clock;
    TfrmTest frmTest(clock);
    // The calibration console is created second and stays hidden.
    TfrmKAMT frmKAMT(clock, &frmTest);
    frmTest.showFullScreen();
    clock.attach(frmTest);
    return app.exec();
}
