/*
 * Turns separated text into records of fields and back again. A reader walks the text once with a
 * position and a line counter; line ends between records and inside quoted fields both pass
 * through takeLineEnd, so the counter stays right for messages and for firstLines. Reading fills
 * the table's three lists in step, and writing uses records and lineEnds to rebuild the text. The
 * full read lets an Error out to the caller, while the head read stops at it and keeps the records
 * gathered so far.
 */
#include "CsvTable.h"

#include "core/Error.h"

#include <algorithm>

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Reads a text one field at a time, keeping count of the lines for the messages.
class CsvReader
{
public:
    CsvReader(const QString& text, QChar separator)
        : m_text(text)
        , m_separator(separator)
    { }

    CsvTable read()
    {
        CsvTable table;
        while (!atEnd()) {
            // Noted before the record is read, because a quoted field may hold line ends that move
            // m_line on.
            table.firstLines << m_line;
            table.records << readRecord();
            table.lineEnds << (atEnd() ? QString() : takeLineEnd());
        }
        return table;
    }

    bool atEnd() const { return m_at == m_text.size(); }

    // Reads one record and the line end after it.
    CsvRecord readRecordAndLineEnd()
    {
        CsvRecord record = readRecord();
        if (!atEnd())
            takeLineEnd();
        return record;
    }

private:
    CsvRecord readRecord()
    {
        CsvRecord record;
        while (true) {
            record << readField();
            // A separator at the very end of the text still opens a field: "a;" steps past the
            // ';', and the next readField finds nothing left and returns an empty one, so the
            // record has two fields.
            if (m_at == m_text.size() || isLineEnd(m_text[m_at]))
                return record;
            ++m_at; // the separator
        }
    }

    CsvField readField()
    {
        if (m_at < m_text.size() && m_text[m_at] == u'"')
            return readQuotedField();
        const qsizetype begin = m_at;
        while (m_at < m_text.size() && m_text[m_at] != m_separator && !isLineEnd(m_text[m_at])) {
            if (m_text[m_at] == u'"')
                fail(QStringLiteral("cudzysłów w polu, które nie jest ujęte w cudzysłowy"));
            ++m_at;
        }
        return { m_text.mid(begin, m_at - begin), false };
    }

    CsvField readQuotedField()
    {
        // Kept because m_line moves on over line ends inside the quotes; the message then gives
        // both the line where the text ran out and the line to look at.
        const int openedOn = m_line;
        ++m_at;
        QString field;
        while (true) {
            if (m_at == m_text.size())
                fail(QStringLiteral("cudzysłów otwarty w linii %1 nie jest zamknięty")
                         .arg(openedOn));
            const QChar c = m_text[m_at];
            if (c == u'"') {
                // A doubled quote stands for one and the field goes on; a single one closes it. So
                // "a""b" in the text gives a"b.
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == u'"') {
                    field += c;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            if (isLineEnd(c)) {
                field += takeLineEnd();
                continue;
            }
            field += c;
            ++m_at;
        }
        if (m_at < m_text.size() && m_text[m_at] != m_separator && !isLineEnd(m_text[m_at]))
            fail(QStringLiteral("po zamykającym cudzysłowie pole musi się skończyć"));
        return { field, true };
    }

    // Takes CR LF, LF or CR at the current position and counts the line.
    QString takeLineEnd()
    {
        const qsizetype begin = m_at;
        // CR LF is taken as one line end; taken apart, it would count two lines and add an empty
        // record.
        if (m_text[m_at] == u'\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == u'\n')
            ++m_at;
        ++m_at;
        ++m_line;
        return m_text.mid(begin, m_at - begin);
    }

    [[noreturn]] void fail(const QString& what) const
    {
        throw Error(QStringLiteral("linia %1: %2").arg(m_line).arg(what));
    }

    // Held by reference, so the caller's string must outlive the reader.
    const QString& m_text;
    const QChar m_separator;
    // Runs from 0 to the size of the text; takeLineEnd needs it below the size.
    qsizetype m_at = 0;
    int m_line = 1;
};

bool needsQuotes(const QString& text, QChar separator)
{
    for (const QChar c : text) {
        if (c == separator || c == u'"' || isLineEnd(c))
            return true;
    }
    return false;
}

} // namespace

bool isBlankRecord(const CsvRecord& record)
{
    // True also for a record with no fields at all.
    return std::all_of(record.begin(), record.end(),
        [](const CsvField& field) { return field.text.trimmed().isEmpty(); });
}

CsvTable readCsv(const QString& text, QChar separator)
{
    return CsvReader(text, separator).read();
}

QList<CsvRecord> readCsvHead(const QString& text, QChar separator, int count)
{
    QList<CsvRecord> records;
    CsvReader reader(text, separator);
    try {
        while (records.size() < count && !reader.atEnd())
            records << reader.readRecordAndLineEnd();
    } catch (const Error&) {
        // The records before it are the head.
    }
    return records;
}

QString writeCsv(const CsvTable& table, QChar separator)
{
    QString text;
    for (qsizetype r = 0; r < table.records.size(); ++r) {
        const CsvRecord& record = table.records[r];
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (f > 0)
                text += separator;
            const CsvField& field = record[f];
            // An empty field that was quoted has nothing that needs quotes, so only the flag keeps
            // it as "".
            if (field.quoted || needsQuotes(field.text, separator)) {
                QString escaped = field.text;
                escaped.replace(u'"', QStringLiteral("\"\""));
                text += u'"' + escaped + u'"';
            } else {
                text += field.text;
            }
        }
        if (r < table.lineEnds.size())
            text += table.lineEnds[r];
        else if (r + 1 < table.records.size())
            text += QStringLiteral("\r\n");
    }
    return text;
}
