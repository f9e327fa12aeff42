/*
 * Reads fixture workbooks and takes zip archives apart or builds them in memory, so that tests can
 * make broken ones. Changing an entry goes through a full round: unzipEntries() unpacks all of
 * them, the list is edited, and zipEntries() packs a new archive. The functions that return
 * positions scan the raw bytes instead, without libzip. Their results hold just for the array they
 * were given, since repacking moves the records. Failures are thrown as std::runtime_error.
 */
#include "ZipFixture.h"

#include <QFile>
#include <stdexcept>
#include <zip.h>

QByteArray workbookFixture(const QString& fileName)
{
    QFile file(QStringLiteral(KAMT_WORKBOOKS "/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + fileName.toStdString());
    return file.readAll();
}

QList<ZipEntry> unzipEntries(const QByteArray& archive)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip reads them in place, so archive must stay
    // unchanged until the zip is discarded.
    zip_source_t* source
        = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!zip) {
        // A failed open does not take over the source, so it is freed here; after a successful one
        // it belongs to zip.
        zip_source_free(source);
        throw std::runtime_error("not an archive");
    }
    QList<ZipEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file || zip_fread(file, data.data(), stat.size) != zip_int64_t(stat.size))
            throw std::runtime_error("entry unreadable");
        zip_fclose(file);
        entries << ZipEntry { QString::fromUtf8(stat.name), data };
    }
    // Closes without writing anything back, and releases the source too.
    zip_discard(zip);
    return entries;
}

QByteArray zipEntries(const QList<ZipEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close() gives up the archive's reference to the buffer. This second one keeps the
    // written bytes readable afterwards, until the zip_source_free() at the end.
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip)
        throw std::runtime_error("cannot make an archive");
    for (const ZipEntry& entry : entries) {
        zip_source_t* data = zip_source_buffer(zip, entry.data.constData(),
            zip_uint64_t(entry.data.size()), 0); // read at zip_close, while entries live
        if (zip_file_add(zip, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("cannot add an entry");
    }
    // The entries are compressed and written here, so the buffer's size and content can be read
    // only after this has succeeded.
    if (zip_close(zip) != 0)
        throw std::runtime_error("cannot write the archive");

    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    QByteArray archive(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_open(buffer);
    zip_source_read(buffer, archive.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return archive;
}

QByteArray withEntry(const QByteArray& archive, const QString& name, const QByteArray& data)
{
    QList<ZipEntry> entries = unzipEntries(archive);
    bool replaced = false;
    // Runs through the whole list, so if a name occurs twice, both entries get the new data; a
    // replaced entry keeps its place.
    for (ZipEntry& entry : entries) {
        if (entry.name == name) {
            entry.data = data;
            replaced = true;
        }
    }
    if (!replaced)
        entries << ZipEntry { name, data };
    return zipEntries(entries);
}

QByteArray withoutEntry(const QByteArray& archive, const QString& name)
{
    QList<ZipEntry> entries = unzipEntries(archive);
    // A name that is not there removes nothing, and the archive is repacked with all its entries.
    entries.removeIf([&](const ZipEntry& entry) { return entry.name == name; });
    return zipEntries(entries);
}

namespace {

// Byte by byte and checked: a record cut off at the end of the archive is no word.
quint16 word(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        throw std::runtime_error("a zip record runs past the end of the archive");
    // Zip numbers are little-endian: the bytes 34 12 give 0x1234. The quint8 casts keep a byte
    // above 0x7F from being sign-extended.
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// The first record with that signature whose name (at nameAt, its length at lengthAt) is name.
qsizetype recordOf(const QByteArray& archive, const QByteArray& signature, qsizetype lengthAt,
    qsizetype nameAt, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    for (qsizetype at = archive.indexOf(signature); at >= 0;
         at = archive.indexOf(signature, at + 1)) {
        // The signature may also turn up by chance inside packed data, hence the check of length
        // and name. The bounds test comes first: the length field lies before the name, so word()
        // cannot throw for a chance match near the end, and the search goes on.
        if (at + nameAt + wanted.size() <= archive.size()
            && word(archive, at + lengthAt) == wanted.size()
            && archive.mid(at + nameAt, wanted.size()) == wanted)
            return at;
    }
    throw std::runtime_error("no such entry: " + name.toStdString());
}

} // namespace

qsizetype localHeaderOf(const QByteArray& archive, const QString& name)
{
    return recordOf(archive, QByteArray("PK\x03\x04", 4), 26, 30, name);
}

qsizetype dataOf(const QByteArray& archive, const QString& name)
{
    const qsizetype header = localHeaderOf(archive, name);
    // The data follows 30 fixed bytes, the name and the extra field, whose lengths stand at 26 and
    // 28. A header at 100 with an 8-byte name and no extra field puts the data at 138.
    return header + 30 + word(archive, header + 26) + word(archive, header + 28);
}

qsizetype centralRecordOf(const QByteArray& archive, const QString& name)
{
    // A central record has 46 fixed bytes before the name and keeps the name's length at 28,
    // unlike the local header's 30 and 26.
    return recordOf(archive, QByteArray("PK\x01\x02", 4), 28, 46, name);
}
