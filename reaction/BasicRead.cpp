#include "BasicRead.h"

#include "core/AnsiText.h"
#include "core/CommaText.h"
#include "core/Error.h"
#include "core/IntConvert.h"

namespace {

const QString LabelMark = QStringLiteral("_#_");
const QString Keyword = QStringLiteral("DATA");

bool isLabelEntry(const QString& entry)
{
    return entry.contains(LabelMark);
}

// Every keyword in the line becomes a comma, in one pass from the start. (QString::replace
// moves the rest of the line once per thousand matches, so a line with very many keywords
// took time that grew with the square of its length.) A comma never completes a keyword and
// the keyword cannot overlap itself, so one pass finds what searching again from the start
// after each replacement would.
QString keywordsToCommas(const QString& line)
{
    if (!line.contains(Keyword))
        return line;
    QString result;
    result.reserve(line.size());
    qsizetype from = 0;
    for (qsizetype at = line.indexOf(Keyword); at >= 0; at = line.indexOf(Keyword, from)) {
        result += QStringView(line).mid(from, at - from);
        result += u',';
        from = at + Keyword.size();
    }
    result += QStringView(line).mid(from);
    return result;
}

QString trimControls(const QString& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line[first].unicode() <= 32)
        ++first;
    while (last > first && line[last - 1].unicode() <= 32)
        --last;
    return line.mid(first, last - first);
}

} // namespace

TBasicRead::TBasicRead(const QString& text)
{
    Parse(text);
}

void TBasicRead::Parse(const QString& text)
{
    Items.clear();
    QString upper = text.toUpper();
    const qsizetype zero = upper.indexOf(QChar(u'\0'));
    if (zero >= 0)
        upper.truncate(zero);
    for (const QString& line : splitLines(upper))
        parseLine(line);
}

void TBasicRead::parseLine(QString line)
{
    line = trimControls(line);
    line.remove(u' ');
    const qsizetype apostrophe = line.indexOf(u'\'');
    if (apostrophe >= 0)
        line.truncate(apostrophe);
    if (line.isEmpty())
        return;

    const qsizetype colon = line.indexOf(u':');
    if (colon >= 0) {
        Items << line.left(colon) + LabelMark;
        line.remove(0, colon + 1);
    }

    const qsizetype keyword = line.indexOf(Keyword);
    if (keyword < 0)
        return;
    // The first keyword goes; every further one, also one that the removal joins together
    // ("DADATATA"), acts as a comma.
    line.remove(keyword, Keyword.size());
    Items << splitCommaText(keywordsToCommas(line));
}

void TBasicRead::SeekLabel(const QString& name)
{
    const QString key = name.toUpper() + LabelMark;
    for (int i = 0; i < Items.size(); ++i) {
        if (Items[i].compare(key, Qt::CaseInsensitive) == 0) {
            Cursor = i;
            return;
        }
    }
    throw Error(QStringLiteral("Nie odnaleziono etykiety: ") + name);
}

QString TBasicRead::NextItem()
{
    while (Cursor >= 0 && Cursor < Items.size() && isLabelEntry(Items[Cursor]))
        ++Cursor;
    if (Cursor < 0 || Cursor >= Items.size()) {
        Cursor = -1;
        throw Error(QStringLiteral("Nie ma więcej danych"));
    }
    return Items[Cursor++];
}

qint32 TBasicRead::NextInt()
{
    return strToInt(NextItem());
}
