/*
 * Starts Qt, installs its translations, then shows the launcher window until it closes.
 */
#include "StartFRM.h"
#include "desktop/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installQtTranslations();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
