#include "core/FileError.h"

#include <QFileDevice>

QString fileProblemText(FileProblem problem)
{
    switch (problem) {
    case FileProblem::NoSpace:
        return QStringLiteral("brak miejsca na dysku");
    case FileProblem::TooLarge:
        return QStringLiteral("plik przekroczyłby dozwolony rozmiar");
    case FileProblem::NoPermission:
        return QStringLiteral("brak uprawnień");
    case FileProblem::IsFolder:
        return QStringLiteral("to folder, a nie plik");
    case FileProblem::NotFound:
        return QStringLiteral("nie ma takiego pliku ani folderu");
    case FileProblem::ReadOnly:
        return QStringLiteral("nośnik jest tylko do odczytu");
    case FileProblem::InUse:
        return QStringLiteral("plik jest otwarty w innym programie");
    case FileProblem::Other:
        break;
    }
    return {};
}

QString fileErrorReason(const QFileDevice& file)
{
    const int code = lastSystemError();
    const QString reason = code == 0 ? QString() : fileProblemText(fileProblemOf(code));
    return reason.isEmpty() ? file.errorString() : reason;
}
