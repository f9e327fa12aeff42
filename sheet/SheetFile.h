#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A class's sheet file as the window opened it: its path, its bytes, and what the file was when
// they were read, so that saving can tell whether the teacher changed the file since. Needs no
// window.
//
//   load: path -> identity (size, modification time) -> bytes -> hash of the bytes
//   changedOnDisk: the file read again -> any of size, time or bytes differs
//   save: refused while the file differs from what was read -> bytes written whole or not at all

struct FileIdentity
{
    qint64 size = -1;
    QDateTime modified;
    QByteArray hash;

    bool operator==(const FileIdentity&) const = default;
};

class SheetFile
{
public:
    // Reads the file. Raises Error, naming the file, for one that cannot be read.
    static SheetFile load(const QString& path);

    const QString& path() const { return m_path; }
    const QByteArray& bytes() const { return m_bytes; }
    const FileIdentity& identity() const { return m_identity; }

    // Whether the file on disk is no longer the one read: another size, another modification
    // time or other bytes. Raises Error, naming the file, when it cannot be read again (gone,
    // no permission): what it holds now is not known.
    bool changedOnDisk() const;
    // Whether path names this very file (another spelling or a link included).
    bool isSameFile(const QString& path) const;

    // Writes bytes made from this file's content to target, whole or not at all. Raises Error
    // (the reason only; the caller names the target) when the file changed on disk since it was
    // read, as the bytes would hold its old content, for a target that is a device or a pipe,
    // and when the write fails; the target is then as it was.
    void save(const QString& target, const QByteArray& bytes) const;

private:
    QString m_path;
    QByteArray m_bytes;
    FileIdentity m_identity;
};
