#include "SheetFile.h"

#include "FileBytes.h"
#include "core/Error.h"
#include "core/SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The size and time are taken before the bytes: a change while they are read then shows as a
// change the next time.
FileIdentity statOf(const QString& path)
{
    const QFileInfo info(path);
    return { info.size(), info.lastModified().toUTC(), {} };
}

// The bytes of the file, or Error with a sentence naming it.
QByteArray readBytes(const QString& path)
{
    try {
        return readFileBytes(path);
    } catch (const Error& error) {
        QString message = error.message();
        message[0] = message[0].toUpper();
        throw Error(message);
    }
}

FileIdentity identityOf(const QString& path, QByteArray& bytes)
{
    FileIdentity identity = statOf(path);
    bytes = readBytes(path);
    identity.hash = hashOf(bytes);
    return identity;
}

} // namespace

SheetFile SheetFile::load(const QString& path)
{
    SheetFile file;
    file.m_path = path;
    file.m_identity = identityOf(path, file.m_bytes);
    return file;
}

bool SheetFile::changedOnDisk() const
{
    QByteArray now;
    return identityOf(m_path, now) != m_identity;
}

bool SheetFile::isSameFile(const QString& path) const
{
    return QFileInfo(path) == QFileInfo(m_path);
}

void SheetFile::save(const QString& target, const QByteArray& bytes) const
{
    if (changedOnDisk())
        throw Error(QStringLiteral("plik %1 zmienił się od otwarcia; punkty policzone z jego "
                                   "wcześniejszej treści nie zostały zapisane")
                        .arg(nativeName(m_path)));
    // A device or a pipe would get a workbook or a table written into it: saved to files only.
    const QFileInfo info(target);
    if (info.exists() && !info.isDir() && !info.isFile())
        throw Error(QStringLiteral("to nie jest zwykły plik"));
    writeFileWhole(target, bytes);
}
