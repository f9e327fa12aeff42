#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a changed copy of a zip archive held in memory (libzip): the parts put here are added
// or replace the parts of that name (compared without regard to case, as ZipArchive compares
// it), deflated; every other part is copied as it is, compressed data and order included (an
// .ods keeps its "mimetype" first and stored).
class ZipEditor
{
public:
    explicit ZipEditor(const QByteArray& archive);

    void put(const QString& name, const QByteArray& data);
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
};
