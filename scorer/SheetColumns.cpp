#include "SheetColumns.h"

#include "Error.h"
#include "NormTable.h"

#include <algorithm>

namespace {

const QString AgeName = QStringLiteral("Wiek");
const QString PointsSuffix = QStringLiteral(" pkt");

// What a folded header name stands for: the age, a test (0 to 5), or nothing.
constexpr int AgeRole = -2;
constexpr int NoRole = -1;

int roleOf(const QString& header)
{
    const QString folded = foldName(header);
    if (folded == foldName(AgeName))
        return AgeRole;
    const QStringList names = testNames();
    for (int i = 0; i < names.size(); ++i) {
        if (folded == foldName(names[i]))
            return i;
    }
    return NoRole;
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
        if (role == AgeRole)
            take(columns.age, column, name);
        else if (role >= 0)
            take(columns.tests[role], column, name);
        for (const QString& test : names) {
            if (foldName(name) == foldName(test + PointsSuffix))
                throw Error(QStringLiteral("kolumna \"%1\" już jest w arkuszu: ten arkusz był już "
                                           "liczony; usuń kolumny punktów, by policzyć go "
                                           "ponownie")
                                .arg(name));
        }
    }
    return columns;
}

int knownColumnCount(const CsvRecord& header)
{
    return int(std::count_if(header.begin(), header.end(),
        [](const CsvField& field) { return roleOf(field.text) != NoRole; }));
}
