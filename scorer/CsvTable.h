#pragma once

#include <QChar>
#include <QList>
#include <QString>

// A table of comma-separated values as RFC 4180 defines it, with the separator as a parameter
// (spreadsheets under Polish settings write ';'). The writer gives back exactly the text the
// reader read when that text ends all its records with the same line end.

struct CsvField
{
    QString text;
    // Written in double quotes in the text; the writer quotes it again, so that a field a
    // spreadsheet quoted stays quoted.
    bool quoted = false;

    bool operator==(const CsvField&) const = default;
};

using CsvRecord = QList<CsvField>;

struct CsvTable
{
    QList<CsvRecord> records;
    // The line of the text (from 1) on which each record begins.
    QList<int> firstLines;
    // The line end after the first record ("\r\n", "\n" or "\r"); empty if there is only one
    // record and it has none.
    QString lineEnd;
    // Whether every record that has a line end after it has the one in lineEnd.
    bool uniformLineEnds = true;
    // Whether the last record is followed by a line end.
    bool finalLineEnd = false;
};

// Reads the text. Every record ends at CR LF, LF or CR outside double quotes; the last line end
// of the text opens no further record, and an empty text has no records. A field either holds no
// double quote at all, or is enclosed in double quotes, with two of them standing for one and
// the separator and line ends taken as they are. Raises Error naming the line for a double
// quote inside a field that is not enclosed, for anything between a closing double quote and the
// end of its field, and for a double quote that is never closed.
CsvTable readCsv(const QString& text, QChar separator);

// Reads only the first record of the text, as readCsv would; raises Error as readCsv does for
// that record. An empty text gives a record of one empty field.
CsvRecord readCsvFirstRecord(const QString& text, QChar separator);

// Writes the records, quoting a field that was quoted or holds the separator, a double quote,
// CR or LF. Records are ended by the table's line end (CR LF if it has none), the last one only
// if finalLineEnd says so.
QString writeCsv(const CsvTable& table, QChar separator);
