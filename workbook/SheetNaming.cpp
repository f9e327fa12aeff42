#include "SheetNaming.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString MarkPrefix = QStringLiteral("KAMT_punkty_");

// A sheet's name at the start of a reference, quoted ('Klasa ''5b''') or not, and the rest.
std::pair<QString, QStringView> leadingSheet(QStringView reference)
{
    if (!reference.startsWith(u'\''))
        return { QString(), reference };
    QString name;
    for (qsizetype i = 1; i < reference.size(); ++i) {
        if (reference[i] != u'\'') {
            name += reference[i];
            continue;
        }
        if (i + 1 < reference.size() && reference[i + 1] == u'\'') {
            name += u'\'';
            ++i;
            continue;
        }
        return { name, reference.mid(i + 1) };
    }
    return { QString(), QStringView() };
}

QString quoted(const QString& sheet)
{
    return u'\'' + QString(sheet).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Whether what follows the sheet's name is one cell or range of that sheet alone ("!$A$1:$B$2").
bool isCellsOfOneSheet(QStringView rest, QChar separator)
{
    return rest.startsWith(separator) && std::all_of(rest.begin() + 1, rest.end(), [](QChar c) {
        return c == u'$' || c == u':' || c == u'.' || (c.isLetterOrNumber() && c.unicode() < 128);
    });
}

// A sheet's name written without quotes: letters, digits and underscores only.
bool isPlainName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_';
    });
}

} // namespace

SheetPlace placeFor(const QString& sheetName, const QList<ExistingSheet>& sheets)
{
    for (int number = 1;; ++number) {
        const QString name
            = number == 1 ? sheetName : QStringLiteral("%1 (%2)").arg(sheetName).arg(number);
        const auto same = std::find_if(sheets.begin(), sheets.end(),
            [&](const ExistingSheet& s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (same == sheets.end())
            return { name, -1 };
        if (same->replaceable)
            return { same->name, int(same - sheets.begin()) };
    }
}

bool isMarkName(const QString& name)
{
    return name.startsWith(MarkPrefix, Qt::CaseInsensitive);
}

QString freeMarkName(const QStringList& taken)
{
    for (int number = 1;; ++number) {
        const QString name = MarkPrefix + QString::number(number);
        if (!taken.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

QString sheetOfXlsxReference(const QString& reference)
{
    const QStringView text = QStringView(reference).trimmed();
    auto [name, rest] = leadingSheet(text);
    if (name.isEmpty()) {
        const qsizetype bang = text.indexOf(u'!');
        if (bang <= 0 || !isPlainName(text.left(bang)))
            return QString();
        name = text.left(bang).toString();
        rest = text.mid(bang);
    }
    return isCellsOfOneSheet(rest, u'!') ? name : QString();
}

QString sheetOfOdsReference(const QString& reference)
{
    QStringView text = QStringView(reference).trimmed();
    if (text.startsWith(u'$'))
        text = text.mid(1);
    auto [name, rest] = leadingSheet(text);
    if (name.isEmpty()) {
        const qsizetype dot = text.indexOf(u'.');
        if (dot <= 0 || !isPlainName(text.left(dot)))
            return QString();
        name = text.left(dot).toString();
        rest = text.mid(dot);
    }
    // A range "$A.$A$1:$A.$B$2" names its sheet twice; a range over two sheets is no mark.
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0) {
        QStringView second = rest.mid(colon + 1);
        if (second.startsWith(u'$'))
            second = second.mid(1);
        if (second.contains(u'.') && !second.startsWith(u'.') && !second.startsWith(name + u'.')
            && !second.startsWith(quoted(name) + u'.'))
            return QString();
        rest = rest.left(colon);
    }
    return isCellsOfOneSheet(rest, u'.') ? name : QString();
}

QString xlsxReference(const QString& sheet)
{
    return quoted(sheet) + QStringLiteral("!$A$1");
}

QString odsReference(const QString& sheet)
{
    return u'$' + quoted(sheet) + QStringLiteral(".$A$1");
}
