#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be opened, read or written, in Polish words for the reasons an examiner
// meets (a full disk, no permission, a folder, no such file, a read-only medium, a file another
// program holds), whatever language the system speaks.

enum class FileProblem {
    NoSpace,
    TooLarge,
    NoPermission,
    IsFolder,
    NotFound,
    ReadOnly,
    InUse,
    Other,
};

// The problem a system error code stands for: errno, or on Windows GetLastError().
FileProblem fileProblemOf(int systemError);

// The Polish reason ("brak miejsca na dysku"); empty for Other.
QString fileProblemText(FileProblem problem);

// Clears the system's error code, so that the code after a failed call is that call's own.
void clearSystemError();

// The system's error code of the last failed call (errno, or on Windows GetLastError()).
int lastSystemError();

// The reason the last call on the file failed: the Polish one for the system's error code,
// which must be read right after the failed call, having been cleared before it; otherwise
// the file's own errorString().
QString fileErrorReason(const QFileDevice& file);
