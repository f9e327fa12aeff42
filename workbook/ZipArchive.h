#pragma once

#include <QByteArray>
#include <QString>

struct zip;

// A zip archive held in memory, read with libzip. Every failure raises Error with a message
// for the user: a file that is no zip, a cut or damaged one, an encrypted part, a part larger
// than WorkbookLimits::PartBytes once unpacked.
// An old .xls, which is no zip, is refused with the one message the kit has for it.
class ZipArchive
{
public:
    explicit ZipArchive(const QByteArray& bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Part names as in the archive ("xl/workbook.xml"); compared without regard to case, as
    // Office's packages name their parts.
    bool contains(const QString& name) const;
    QByteArray read(const QString& name) const;

private:
    void refuseDuplicateNames();

    QByteArray m_bytes; // libzip reads from it for as long as the archive is open
    zip* m_zip = nullptr;
};

// Whether the bytes begin as a zip archive does (as .ods and .xlsx files do).
bool isZipArchive(const QByteArray& bytes);

// Whether the bytes begin as a compound file does: the container of an old .xls, and of an
// Office workbook saved with a password to open it.
bool isCompoundFile(const QByteArray& bytes);

// Whether the bytes are an Office workbook saved with a password to open it: a compound file
// (the container of an old .xls too) holding the encrypted package.
bool isEncryptedPackage(const QByteArray& bytes);
