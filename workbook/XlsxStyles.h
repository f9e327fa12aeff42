#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What the reader needs of an .xlsx workbook's styles (xl/styles.xml): which cell styles show a
// number as a date or a time. Excel stores a date as a serial number of days; only the cell's
// number format tells it from a number.
class XlsxStyles
{
public:
    XlsxStyles() = default; // a workbook without styles: every number is a number
    // Raises Error for a part that is not a style sheet.
    explicit XlsxStyles(const QByteArray& stylesXml, const QString& partName);

    // The number of cell styles (a cell's s attribute counts from 0).
    qsizetype count() const { return m_dateStyles.size(); }
    bool isDate(qsizetype style) const { return m_dateStyles.value(style); }

    // Whether a number format shows a date or time: the built-in formats 14-22 and 45-47, or a
    // format code with day, month, year, hour or second fields outside quoted text.
    static bool isDateFormat(int id, const QString& code);

private:
    QList<bool> m_dateStyles;
};

// A serial day number of Excel as ISO 8601 text: "2024-09-02", "2024-09-02T10:30:00" when a
// time of day is part of it, "10:30:00" for a time alone (below 1). With date1904 the days count
// from 1904-01-01, else from Excel's 1900-01-00, with its 1900-02-29; day 0 is no date. Nothing for
// a serial no date has (below 0, after 9999-12-31); times are rounded to the millisecond.
std::optional<QString> serialDateText(double serial, bool date1904);
