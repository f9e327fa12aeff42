#pragma once

// What the workbook targets share: putting the XML the fuzzer made into a zip, so that the fuzzer
// works on the XML rather than on deflated bytes.

#include "FuzzFinding.h"

#include <QByteArray>
#include <QList>
#include <zip.h>

struct FuzzPart
{
    const char* name;
    QByteArray data;
};

// The parts as a zip, stored without compression.
inline QByteArray zipOf(const QList<FuzzPart>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip)
        finding("the harness cannot make an archive");
    for (const FuzzPart& part : parts) {
        zip_source_t* data
            = zip_source_buffer(zip, part.data.constData(), zip_uint64_t(part.data.size()), 0);
        const zip_int64_t index = zip_file_add(zip, part.name, data, 0);
        if (index < 0)
            finding("the harness cannot add a part");
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0)
        finding("the harness cannot write an archive");
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    QByteArray archive(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_open(buffer);
    zip_source_read(buffer, archive.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return archive;
}
