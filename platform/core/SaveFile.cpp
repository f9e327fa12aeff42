#include "core/SaveFile.h"

#include "core/Error.h"
#include "core/FileError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Writes all the bytes and flushes them out of Qt's buffer; raises Error if any byte was not
// written. A buffered file device keeps a failed write for its flush.
void writeAll(QFileDevice& file, const QByteArray& bytes)
{
    clearSystemError();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(fileErrorReason(file));
}

void writeIntoSpecialFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    clearSystemError();
    if (!file.open(QIODevice::WriteOnly))
        throw Error(fileErrorReason(file));
    writeAll(file, bytes);
}

void writeRegularFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    clearSystemError();
    if (!file.open(QIODevice::WriteOnly))
        throw Error(fileErrorReason(file));
    // QSaveFile commits even when its buffer could not be flushed: the flush is checked first.
    try {
        writeAll(file, bytes);
    } catch (const Error&) {
        file.cancelWriting();
        throw;
    }
    clearSystemError();
    if (!file.commit())
        throw Error(fileErrorReason(file));
}

} // namespace

void writeFileWhole(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    if (target.isDir())
        throw Error(fileProblemText(FileProblem::IsFolder));
    if (target.exists() && !target.isFile())
        writeIntoSpecialFile(path, bytes);
    else
        writeRegularFile(path, bytes);
}
