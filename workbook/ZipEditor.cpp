#include "ZipEditor.h"

#include "core/Error.h"

#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace {

[[noreturn]] void cannotWrite(const QString& why)
{
    throw Error(QStringLiteral("nie można zapisać skoroszytu: %1").arg(why));
}

QString reason(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Closes the archive and frees the source on every way out.
struct OpenArchive
{
    zip_source_t* source = nullptr;
    zip_t* archive = nullptr;

    ~OpenArchive()
    {
        if (archive)
            zip_discard(archive);
        if (source)
            zip_source_free(source);
    }
};

} // namespace

ZipEditor::ZipEditor(const QByteArray& archive)
    : m_archive(archive)
{ }

void ZipEditor::put(const QString& name, const QByteArray& data)
{
    for (Part& part : m_parts) {
        if (part.name == name) {
            part.data = data;
            return;
        }
    }
    m_parts << Part { name, data };
}

QList<std::pair<QString, QByteArray>> ZipEditor::changed() const
{
    QList<std::pair<QString, QByteArray>> parts;
    for (const Part& part : m_parts)
        parts << std::pair(part.name, part.data);
    return parts;
}

void ZipEditor::remove(const QString& name)
{
    m_removed << name;
}

QStringList ZipEditor::names() const
{
    zip_error_t error;
    zip_error_init(&error);
    OpenArchive open;
    open.source = zip_source_buffer_create(
        m_archive.constData(), zip_uint64_t(m_archive.size()), 0, &error);
    if (!open.source)
        cannotWrite(reason(&error));
    open.archive = zip_open_from_source(open.source, ZIP_RDONLY, &error);
    if (!open.archive)
        cannotWrite(reason(&error));
    zip_source_keep(open.source);
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(open.archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        if (const char* name = zip_get_name(open.archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    }
    return names;
}

QByteArray ZipEditor::write() const
{
    zip_error_t error;
    zip_error_init(&error);
    OpenArchive open;
    // libzip owns the copy it writes over: where it keeps the start of the archive as it was, it
    // shares that memory with the new archive, and frees it with it.
    void* copy = std::malloc(size_t(m_archive.size()));
    if (!copy)
        cannotWrite(QStringLiteral("za mało pamięci"));
    std::memcpy(copy, m_archive.constData(), size_t(m_archive.size()));
    open.source = zip_source_buffer_create(copy, zip_uint64_t(m_archive.size()), 1, &error);
    if (!open.source) {
        std::free(copy);
        cannotWrite(reason(&error));
    }
    open.archive = zip_open_from_source(open.source, 0, &error);
    if (!open.archive)
        cannotWrite(reason(&error));
    // The archive owns the source now; it must outlive the archive, as it holds what zip_close
    // writes.
    zip_source_keep(open.source);
    for (const QString& name : m_removed) {
        const zip_int64_t index
            = zip_name_locate(open.archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index >= 0 && zip_delete(open.archive, zip_uint64_t(index)) != 0)
            cannotWrite(reason(zip_get_error(open.archive)));
    }
    for (const Part& part : m_parts) {
        const QByteArray name = part.name.toUtf8();
        // libzip reads the data when the archive is closed; m_parts keeps it until then.
        zip_source_t* data = zip_source_buffer(
            open.archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
        if (!data)
            cannotWrite(reason(zip_get_error(open.archive)));
        // Found as ZipArchive finds it: a part put back under another spelling of its name
        // replaces it, and keeps the archive's spelling.
        zip_int64_t index = zip_name_locate(open.archive, name.constData(), ZIP_FL_NOCASE);
        if (index >= 0) {
            if (zip_file_replace(open.archive, zip_uint64_t(index), data, 0) != 0) {
                zip_source_free(data);
                cannotWrite(reason(zip_get_error(open.archive)));
            }
        } else {
            index = zip_file_add(open.archive, name.constData(), data, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(data);
                cannotWrite(reason(zip_get_error(open.archive)));
            }
        }
        if (zip_set_file_compression(open.archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
            cannotWrite(reason(zip_get_error(open.archive)));
    }
    if (zip_close(open.archive) != 0)
        cannotWrite(reason(zip_get_error(open.archive)));
    open.archive = nullptr;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(open.source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || zip_source_open(open.source) != 0)
        cannotWrite(reason(zip_source_error(open.source)));
    QByteArray written(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(open.source, written.data(), stat.size);
    zip_source_close(open.source);
    if (read != zip_int64_t(stat.size))
        cannotWrite(reason(zip_source_error(open.source)));
    return written;
}
