#include "FileBytes.h"

#include "core/Error.h"
#include "core/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray readFileBytes(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    // Qt opens a folder as no file, with a reason of its own and none from the system.
    if (QFileInfo(path).isDir())
        throw Error(QStringLiteral("nie można otworzyć pliku %1: %2")
                        .arg(name, fileProblemText(FileProblem::IsFolder)));
    QFile file(path);
    clearSystemError();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("nie można otworzyć pliku %1: %2").arg(name, fileErrorReason(file)));
    clearSystemError();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(
            QStringLiteral("nie można czytać pliku %1: %2").arg(name, fileErrorReason(file)));
    return bytes;
}
