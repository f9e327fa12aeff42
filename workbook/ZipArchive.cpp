#include "ZipArchive.h"

#include "WorkbookLimits.h"
#include "core/Error.h"

#include <QSet>
#include <algorithm>
#include <zip.h>

namespace {

const QByteArray LocalHeader("PK\x03\x04", 4);
const QByteArray EmptyArchive("PK\x05\x06", 4);
// The start of a compound file, the container of an old .xls and of an encrypted .xlsx.
const QByteArray CompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

[[noreturn]] void notAZip(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw Error(QStringLiteral("plik jest pusty"));
    if (isCompoundFile(bytes)) {
        if (isEncryptedPackage(bytes))
            throw Error(QStringLiteral("skoroszyt jest zaszyfrowany (chroniony hasłem otwarcia); "
                                       "zapisz go bez hasła"));
        throw Error(QStringLiteral("to skoroszyt starego Excela (.xls), którego ten program nie "
                                   "czyta; otwórz go w arkuszu kalkulacyjnym i zapisz jako .xlsx, "
                                   ".ods lub CSV (Zapisz jako), a ten plik podaj tutaj"));
    }
    throw Error(QStringLiteral("plik nie jest skoroszytem .ods ani .xlsx (nie jest archiwum zip)"));
}

[[noreturn]] void damaged(const QString& part)
{
    throw Error(QStringLiteral("skoroszyt jest uszkodzony: część „%1” archiwum zip ma błędne dane")
                    .arg(part));
}

[[noreturn]] void encrypted()
{
    throw Error(QStringLiteral("skoroszyt jest zaszyfrowany (chroniony hasłem); zapisz go bez "
                               "hasła"));
}

[[noreturn]] void outOfMemory()
{
    throw Error(QStringLiteral("za mało pamięci, by odczytać skoroszyt"));
}

// Whether the end-of-archive record is where it must be: in the last 22 bytes, or followed by
// the archive's comment of at most 65535 bytes.
bool hasEndRecord(const QByteArray& bytes)
{
    const qsizetype from = std::max<qsizetype>(0, bytes.size() - 22 - 65535);
    return bytes.lastIndexOf(QByteArray("PK\x05\x06", 4)) >= from;
}

} // namespace

bool isCompoundFile(const QByteArray& bytes)
{
    return bytes.startsWith(CompoundFile);
}

bool isEncryptedPackage(const QByteArray& bytes)
{
    if (!isCompoundFile(bytes))
        return false;
    // An encrypted Office package keeps its contents and its keys in streams of these names
    // (UTF-16LE in the compound file's directory).
    const auto hasStream = [&](const QString& name) {
        QByteArray utf16le;
        for (const QChar c : name)
            utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes.contains(utf16le);
    };
    return hasStream(QStringLiteral("EncryptedPackage"))
        || hasStream(QStringLiteral("EncryptionInfo"));
}

bool isZipArchive(const QByteArray& bytes)
{
    return bytes.startsWith(LocalHeader) || bytes.startsWith(EmptyArchive);
}

ZipArchive::ZipArchive(const QByteArray& bytes)
    : m_bytes(bytes)
{
    if (!isZipArchive(m_bytes))
        notAZip(m_bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source)
        // No ZIP_CHECKCONS: spreadsheet programs open archives whose table of contents and
        // local headers differ in what cannot change the data read (times, flags, extra
        // fields); each part's data is still checked by its CRC as it is read.
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (m_zip) {
        refuseDuplicateNames();
        return;
    }
    if (source)
        zip_source_free(source);
    if (code == ZIP_ER_MEMORY)
        outOfMemory();
    if (code == ZIP_ER_MULTIDISK)
        throw Error(QStringLiteral("skoroszyt jest częścią archiwum zip podzielonego na kilka "
                                   "plików"));
    // A zip ends with a record that leads to its table of contents; a file that begins as a zip
    // but lacks it was cut short.
    if (!hasEndRecord(m_bytes))
        throw Error(QStringLiteral("skoroszyt jest niekompletny: archiwum zip jest urwane (może "
                                   "kopiowanie pliku nie zostało dokończone)"));
    throw Error(QStringLiteral("skoroszyt jest uszkodzony: spis zawartości archiwum zip nie "
                               "zgadza się z zawartością"));
}

// Two parts of one name: which one a program reads is its own choice, so what is read here
// might not be what the teacher sees.
void ZipArchive::refuseDuplicateNames()
{
    QSet<QString> names;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        const QString text = QString::fromUtf8(name); // the name lives as long as the archive
        const QString folded = text.toCaseFolded();
        if (names.contains(folded)) {
            zip_discard(m_zip);
            m_zip = nullptr;
            throw Error(QStringLiteral("skoroszyt jest uszkodzony: archiwum zip ma dwie części "
                                       "o nazwie „%1”")
                            .arg(text));
        }
        names.insert(folded);
    }
}

ZipArchive::~ZipArchive()
{
    zip_discard(m_zip);
}

bool ZipArchive::contains(const QString& name) const
{
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

QByteArray ZipArchive::read(const QString& name) const
{
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        throw Error(QStringLiteral("skoroszyt jest uszkodzony: brak części „%1”").arg(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
        damaged(name);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        encrypted();
    const QString tooLarge = QStringLiteral(
        "część „%1” skoroszytu jest po rozpakowaniu większa niż %2 MiB: to nie jest zwykły arkusz")
                                 .arg(name)
                                 .arg(WorkbookLimits::PartBytes / (1024 * 1024));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(WorkbookLimits::PartBytes))
        throw Error(tooLarge);

    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            encrypted();
        if (code == ZIP_ER_COMPNOTSUPP)
            throw Error(QStringLiteral("część „%1” skoroszytu jest spakowana metodą, której ten "
                                       "program nie zna; zapisz skoroszyt ponownie")
                            .arg(name));
        if (code == ZIP_ER_MEMORY)
            outOfMemory();
        damaged(name);
    }
    // The size in the archive's table may lie: the unpacked bytes are counted as they come.
    QByteArray content;
    char chunk[65536];
    while (true) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file));
            zip_fclose(file);
            if (code == ZIP_ER_MEMORY)
                outOfMemory();
            damaged(name);
        }
        if (got == 0)
            break;
        if (content.size() + got > WorkbookLimits::PartBytes) {
            zip_fclose(file);
            throw Error(tooLarge);
        }
        content.append(chunk, qsizetype(got));
    }
    zip_fclose(file);
    return content;
}
