#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Writes a changed copy of a zip archive held in memory (libzip): the parts put here are added
// or replace the parts of that name (compared without regard to case, as ZipArchive compares
// it), deflated; every other part is copied as it is, compressed data and order included (an
// .ods keeps its "mimetype" first and stored).
class ZipEditor
{
public:
    explicit ZipEditor(const QByteArray& archive);

    void put(const QString& name, const QByteArray& data);
    // The part of that name (without regard to case) is left out of the new archive.
    void remove(const QString& name);
    // The parts put, by name and content.
    QList<std::pair<QString, QByteArray>> changed() const;
    // The names of the parts of the archive as it was, in its order.
    QStringList names() const;
    // The new archive. Raises Error if libzip cannot write it.
    QByteArray write() const;

private:
    struct Part
    {
        QString name;
        QByteArray data;
    };
    QByteArray m_archive;
    QList<Part> m_parts;
    QStringList m_removed;
};
