// POSIX: error codes are errno; a file is its device and inode.
#include "core/SystemFiles.h"
#include "core/FileError.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

FileProblem fileProblemOf(int systemError)
{
    // ENOTDIR counts as not found: a part of the path before the last is no folder, so nothing can
    // exist under it.
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return FileProblem::NoSpace;
    case EFBIG:
        return FileProblem::TooLarge;
    case EACCES:
    case EPERM:
        return FileProblem::NoPermission;
    case EISDIR:
        return FileProblem::IsFolder;
    case ENOENT:
    case ENOTDIR:
        return FileProblem::NotFound;
    case EROFS:
        return FileProblem::ReadOnly;
    default:
        return FileProblem::Other;
    }
}

void clearSystemError()
{
    // Calls that succeed usually leave errno as it was, so without this an earlier failure's code
    // could be read as the next call's.
    errno = 0;
}

int lastSystemError()
{
    return errno;
}

bool isTerminal(const QFileDevice& stream)
{
    return stream.handle() >= 0 && isatty(stream.handle()) == 1;
}

bool isOpenFile(const QFileDevice& stream, const QString& path)
{
    struct stat open = {};
    struct stat named = {};
    // fstat() asks the open descriptor and stat() the path, following links, so a symbolic or hard
    // link to the same file matches too. A terminal or pipe fails S_ISREG, and a path that does
    // not exist gives false.
    return stream.handle() >= 0 && fstat(stream.handle(), &open) == 0 && S_ISREG(open.st_mode)
        && stat(QFile::encodeName(path).constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}
