#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Workbooks for the tests: the committed fixtures, and archives built or taken apart here, to
// make broken ones from the good.

struct ZipEntry
{
    QString name;
    QByteArray data;
};

// A fixture of tests/data/workbooks by its file name.
QByteArray workbookFixture(const QString& fileName);

// Every entry of an archive, in its order.
QList<ZipEntry> unzipEntries(const QByteArray& archive);
// An archive of the entries, deflated.
QByteArray zipEntries(const QList<ZipEntry>& entries);
// The archive with one entry's content replaced (or added at the end).
QByteArray withEntry(const QByteArray& archive, const QString& name, const QByteArray& data);
// The archive without that entry.
QByteArray withoutEntry(const QByteArray& archive, const QString& name);

// Where the local header of the entry begins in the archive's bytes, and where its data begins.
qsizetype localHeaderOf(const QByteArray& archive, const QString& name);
qsizetype dataOf(const QByteArray& archive, const QString& name);
// Where the entry's record in the central directory begins.
qsizetype centralRecordOf(const QByteArray& archive, const QString& name);
