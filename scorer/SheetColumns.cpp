#include "SheetColumns.h"

#include "NormTable.h"
#include "core/Error.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString AgeName = QStringLiteral("Wiek");
const QString PointsWord = QStringLiteral("pkt");

// What a header name stands for: the age, a test (0 to 5), or nothing.
constexpr int AgeRole = -2;
constexpr int NoRole = -1;

// The shortest start of a test's name taken for a near miss ("Reak", not "Re").
constexpr qsizetype ShortestStart = 4;
// The most letters by which a name may differ from a test's and still resemble it; every test's
// name has eight letters or more.
constexpr int MostLettersWrong = 2;

} // namespace

QString withoutRemark(const QString& name)
{
    static const QRegularExpression remark(
        QStringLiteral("^(.*\\S)\\s*(?:\\(([^()]*)\\)|\\[([^\\[\\]]*)\\])\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = remark.match(name);
    if (!match.hasMatch())
        return name;
    // Points are no unit of a result: "Krzyżowy (pkt)" is a points column, not the test's.
    const QString unit = foldName(match.captured(2) + match.captured(3));
    if (unit == u"pkt" || unit == u"punkty")
        return name;
    return match.captured(1);
}

QString pointsColumnName(const QString& resultName)
{
    return withoutRemark(resultName).trimmed() + u' ' + PointsWord;
}

namespace {

int roleOf(const QString& header)
{
    const QString folded = foldName(withoutRemark(header));
    if (folded == foldName(AgeName))
        return AgeRole;
    const QStringList names = testNames();
    for (int i = 0; i < names.size(); ++i) {
        if (folded == foldName(names[i]))
            return i;
    }
    return NoRole;
}

// The test whose points column the header names ("Krzyżowy pkt", "Reakcja prosta (s) pkt"), or
// -1.
int pointsTestOf(const QString& header)
{
    const QString name = header.trimmed();
    if (!name.endsWith(PointsWord, Qt::CaseInsensitive))
        return NoRole;
    return std::max(roleOf(name.chopped(PointsWord.size())), int(NoRole));
}

// The letters of a folded name, nothing else: "Orientacja - postrzeganie 2" and "Orientacja
// postrzeganie" give the same.
QString lettersOf(const QString& name)
{
    QString letters;
    for (const QChar c : foldName(name)) {
        if (c.isLetter())
            letters += c;
    }
    return letters;
}

int editDistance(const QString& a, const QString& b)
{
    QList<int> previous(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        QList<int> current(b.size() + 1);
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int change = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({ change, previous[j] + 1, current[j - 1] + 1 });
        }
        previous = current;
    }
    return previous[b.size()];
}

bool resembles(const QString& header, const QString& test)
{
    const QString h = lettersOf(withoutRemark(header));
    const QString t = lettersOf(test);
    if (h.isEmpty())
        return false;
    return h.contains(t) || (h.size() >= ShortestStart && t.startsWith(h))
        || editDistance(h, t) <= MostLettersWrong;
}

} // namespace

QString foldName(const QString& name)
{
    QString folded;
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.isSpace() || c.isMark())
            continue;
        // Ł does not decompose into L and a mark; a spreadsheet's autocorrection turns " - "
        // into a dash.
        if (c == u'ł' || c == u'Ł')
            folded += u'l';
        else if (c.category() == QChar::Punctuation_Dash || c == u'\u2212')
            folded += u'-';
        else
            folded += c.toLower();
    }
    return folded;
}

int SheetColumns::testCount() const
{
    return int(std::count_if(tests.begin(), tests.end(), [](int column) { return column >= 0; }));
}

SheetColumns findColumns(const CsvRecord& header)
{
    SheetColumns columns;
    const QStringList names = testNames();
    auto take = [&](int& slot, int column, const QString& name) {
        if (slot >= 0)
            throw Error(QStringLiteral("kolumna \"%1\" występuje dwa razy (kolumny %2 i %3)")
                            .arg(name)
                            .arg(slot + 1)
                            .arg(column + 1));
        slot = column;
    };
    for (int column = 0; column < header.size(); ++column) {
        const QString& name = header[column].text;
        const int role = roleOf(name);
        if (role == AgeRole) {
            take(columns.age, column, name);
            continue;
        }
        if (role >= 0) {
            take(columns.tests[role], column, name);
            continue;
        }
        if (const int test = pointsTestOf(name); test >= 0) {
            // Scored before: re-scoring after a correction replaces these points.
            if (column > 0 && columns.tests[test] == column - 1) {
                take(columns.points[test], column, name);
                continue;
            }
            throw Error(QStringLiteral("kolumna punktów \"%1\" nie stoi zaraz po kolumnie wyniku "
                                       "\"%2\", więc nie można policzyć jej na nowo; usuń ją "
                                       "albo przenieś za kolumnę wyniku")
                            .arg(name, names[test]));
        }
        SimilarColumn similar { column, {} };
        for (int test = 0; test < names.size(); ++test) {
            if (resembles(name, names[test]))
                similar.tests << test;
        }
        if (!similar.tests.isEmpty())
            columns.similar << similar;
    }
    return columns;
}

int knownColumnCount(const CsvRecord& header)
{
    return int(std::count_if(header.begin(), header.end(),
        [](const CsvField& field) { return roleOf(field.text) != NoRole; }));
}

bool isFullHeader(const CsvRecord& header)
{
    bool age = false;
    bool test = false;
    for (const CsvField& field : header) {
        const int role = roleOf(field.text);
        age = age || role == AgeRole;
        test = test || role >= 0;
    }
    return age && test;
}
