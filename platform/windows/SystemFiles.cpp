// Windows: error codes are GetLastError()'s; a file is its volume and file index.
#include "core/SystemFiles.h"
#include "core/FileError.h"

#include <QDir>
#include <QFileDevice>

#include <io.h>
#include <windows.h>

namespace {

HANDLE osHandle(const QFileDevice& stream)
{
    return stream.handle() < 0 ? INVALID_HANDLE_VALUE
                               : reinterpret_cast<HANDLE>(_get_osfhandle(stream.handle()));
}

} // namespace

FileProblem fileProblemOf(int systemError)
{
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileProblem::NoSpace;
    case ERROR_FILE_TOO_LARGE:
        return FileProblem::TooLarge;
    case ERROR_ACCESS_DENIED:
        return FileProblem::NoPermission;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return FileProblem::NotFound;
    case ERROR_WRITE_PROTECT:
        return FileProblem::ReadOnly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileProblem::InUse;
    default:
        return FileProblem::Other;
    }
}

void clearSystemError()
{
    SetLastError(ERROR_SUCCESS);
}

int lastSystemError()
{
    // ReadFile tells the end of a pipe whose writer has closed it by ERROR_BROKEN_PIPE: the end
    // of the input, not a fault of it.
    const DWORD error = GetLastError();
    return error == ERROR_BROKEN_PIPE ? 0 : int(error);
}

bool isTerminal(const QFileDevice& stream)
{
    DWORD mode = 0;
    const HANDLE handle = osHandle(stream);
    // A console is a character device that has a console mode (Wine answers the mode for pipes).
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR
        && GetConsoleMode(handle, &mode);
}

bool isOpenFile(const QFileDevice& stream, const QString& path)
{
    const HANDLE open = osHandle(stream);
    BY_HANDLE_FILE_INFORMATION openInfo = {};
    if (open == INVALID_HANDLE_VALUE || GetFileType(open) != FILE_TYPE_DISK
        || !GetFileInformationByHandle(open, &openInfo))
        return false;
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE named = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION namedInfo = {};
    const bool known = GetFileInformationByHandle(named, &namedInfo);
    CloseHandle(named);
    return known && openInfo.dwVolumeSerialNumber == namedInfo.dwVolumeSerialNumber
        && openInfo.nFileIndexHigh == namedInfo.nFileIndexHigh
        && openInfo.nFileIndexLow == namedInfo.nFileIndexLow;
}
