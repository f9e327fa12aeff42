/*
 * Works out which cell styles show a date or time, and writes serial numbers as date text. The
 * constructor reduces the styles part to one flag per cell format, decided from the number
 * format's id and code. A reader asks for the flag by a cell's style number and, where it is set,
 * passes the value to serialDateText, which shares no state with the class.
 */
#include "XlsxStyles.h"

#include "XmlPart.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

int intAttribute(const QXmlStreamReader& xml, QLatin1StringView name, int fallback)
{
    bool ok = false;
    const int value = xml.attributes().value(name).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

XlsxStyles::XlsxStyles(const QByteArray& stylesXml, const QString& partName)
{
    XmlPart part(stylesXml, partName);
    part.enterRoot(u"styleSheet");
    QXmlStreamReader& xml = part.xml();
    // Codes and ids are gathered first and matched only after the whole part is read, so the order
    // of the two lists does not matter. One flag is kept per <xf>, in order, since a cell's style
    // number is a position in that list.
    QHash<int, QString> codes;
    QList<int> formats;
    while (part.nextChild()) {
        if (xml.name() == u"numFmts") {
            while (part.nextChild()) {
                if (xml.name() == u"numFmt")
                    codes.insert(intAttribute(xml, "numFmtId"_L1, -1),
                        xml.attributes().value("formatCode"_L1).toString());
                xml.skipCurrentElement();
            }
        } else if (xml.name() == u"cellXfs") {
            while (part.nextChild()) {
                if (xml.name() == u"xf")
                    formats << intAttribute(xml, "numFmtId"_L1, 0);
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    for (const int id : std::as_const(formats))
        m_dateStyles << isDateFormat(id, codes.value(id));
}

bool XlsxStyles::isDateFormat(int id, const QString& code)
{
    // A code given in the part outranks the id: id 14 with the code "0.00" is a plain number.
    if (code.isEmpty())
        return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
    // Only the first section (for positive numbers) decides; quoted text, escaped characters
    // and bracketed parts (colours, locales, conditions) hold no fields, except the elapsed
    // time fields [h], [mm], [ss].
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These take the next character with them, so the d of "_d" is no day field.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            // "[Red]" does not pass and is skipped, while "[hh]" does.
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [&](QChar f) {
                    return f == inside[0] && QStringLiteral("hms").contains(f);
                }))
                return true;
            i = end;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> serialDateText(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    // Rounded before it is split, so that a time just short of midnight carries into the day:
    // 45537.999999999 gives 2024-09-03 without a time, not an hour of 24.
    qint64 milliseconds = std::llround(serial * 86400000.0);
    qint64 days = milliseconds / 86400000;
    milliseconds %= 86400000;

    QString time;
    if (milliseconds != 0) {
        const qint64 seconds = milliseconds / 1000;
        time = QStringLiteral("%1:%2:%3")
                   .arg(seconds / 3600, 2, 10, QChar(u'0'))
                   .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                   .arg(seconds % 60, 2, 10, QChar(u'0'));
        if (milliseconds % 1000 != 0) {
            // Padded first, then trimmed: 50 milliseconds become ".050" and then ".05".
            QString fraction = QStringLiteral(".%1").arg(milliseconds % 1000, 3, 10, QChar(u'0'));
            while (fraction.endsWith(u'0'))
                fraction.chop(1);
            time += fraction;
        }
    }
    if (days == 0)
        return time.isEmpty() ? QStringLiteral("00:00:00") : time;

    QString date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(Qt::ISODate);
    } else if (days == 60) {
        date = QStringLiteral("1900-02-29"); // Excel counts a day that never was
    } else {
        // Two bases step around day 60: day 59 from 31 December is 1900-02-28, and day 61 from 30
        // December is 1900-03-01.
        date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(Qt::ISODate);
    }
    // Days counted from 1904 end later, so a serial under the limit above can still pass year
    // 9999.
    if (date.size() != 10) // past year 9999
        return std::nullopt;
    return time.isEmpty() ? date : date + u'T' + time;
}
