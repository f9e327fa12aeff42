#include "desktop/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void shellOpen(const QString& target, const QString& workingDir)
{
    const QFileInfo file(target);
    if (!file.exists())
        return;
    // A document on a medium that marks every file executable (a FAT stick) cannot be started;
    // it then falls through to its default application like any other document.
    if (file.isFile() && file.isExecutable()
        && QProcess::startDetached(file.absoluteFilePath(), {}, workingDir))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
