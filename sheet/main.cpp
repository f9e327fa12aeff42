#include "SheetWindow.h"
#include "core/NumberFormat.h"
#include "desktop/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installQtTranslations();
    SheetWindow window(decimalSeparator);
    window.show();
    // A sheet named on the command line, as a file manager or a drop on the program passes it.
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1)
        window.openFile(arguments[1]);
    return app.exec();
}
