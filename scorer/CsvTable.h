#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A table of comma-separated values as RFC 4180 defines it, with the separator as a parameter
// (spreadsheets under Polish settings write ';'). The writer gives back exactly the text the
// reader read.

struct CsvField
{
    QString text;
    // Written in double quotes in the text; the writer quotes it again, so that a field a
    // spreadsheet quoted stays quoted.
    bool quoted = false;

    bool operator==(const CsvField&) const = default;
};

using CsvRecord = QList<CsvField>;

// Whether every field of the record is empty or blank: an empty line, or a row of empty cells
// (";;;", as a spreadsheet saves a row it once had something in).
bool isBlankRecord(const CsvRecord& record);

struct CsvTable
{
    QList<CsvRecord> records;
    // The line of the text (from 1) on which each record begins.
    QList<int> firstLines;
    // The line end after each record as the text had it ("\r\n", "\n" or "\r"), empty after a
    // last record that has none. A text edited by hand may mix them; each record keeps its own.
    QStringList lineEnds;
};

// Reads the text. Every record ends at CR LF, LF or CR outside double quotes; the last line end
// of the text opens no further record, and an empty text has no records. A field either holds no
// double quote at all, or is enclosed in double quotes, with two of them standing for one and
// the separator and line ends taken as they are. Raises Error naming the line for a double
// quote inside a field that is not enclosed, for anything between a closing double quote and the
// end of its field, and for a double quote that is never closed.
CsvTable readCsv(const QString& text, QChar separator);

// Reads at most the first `count` records of the text, as readCsv reads them; stops, without an
// error, before a record that readCsv refuses. For a look at the head of a text whose separator
// is not known yet.
QList<CsvRecord> readCsvHead(const QString& text, QChar separator, int count);

// Writes the records, quoting a field that was quoted or holds the separator, a double quote,
// CR or LF. Each record is followed by its line end from lineEnds; a record without one there
// is followed by CR LF, except the last.
QString writeCsv(const CsvTable& table, QChar separator);
