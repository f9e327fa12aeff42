#include "SystemClock.h"
#include "TestFRM.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SystemClock clock;
    TfrmTest frmTest(clock);
    frmTest.showFullScreen();
    return app.exec();
}
