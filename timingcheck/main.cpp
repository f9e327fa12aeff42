#include "CheckScreen.h"
#include "clock/SystemClock.h"
#include "desktop/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installQtTranslations();
    SystemClock clock;
    CheckScreen screen(clock);
    screen.showFullScreen();
    // As the test screen's program does: the clock picks its ways for the shown window.
    clock.attach(screen);
    return app.exec();
}
