// Every copy of a fixture the workbook writer saves, opened by LibreOffice Calc (headless) and
// saved by it as .ods, then read back: each original sheet must read as the original does, cell
// for cell, and the points sheet as the rows written, with its header row bold. soffice
// exits 0 also when it cannot load a file, so what it wrote is what counts. One soffice run
// converts every copy.
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
#include "ZipFixture.h"
#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstdio>

using Cells = QList<QList<WorkbookCell>>;

namespace {

WorkbookCell text(const QString& value)
{
    return { WorkbookCell::Kind::Text, value };
}

WorkbookCell number(const QString& value)
{
    return { WorkbookCell::Kind::Number, value };
}

// The rows of a points sheet. No tab in a text: LibreOffice Calc 7.4 loses a tab in a cell of
// any .ods it reads, its own included (it writes <text:tab/> and reads nothing for it).
const Cells Points {
    { text("Wiersz"), text("Nazwisko"), text("Reakcja prosta pkt"), text("Razem") },
    { number("2"), text("Kowalska  Ewa"), number("5"), number("5") },
    { number("3"), text(" Lis <Piotr> & \"syn\""), {}, text("niepełne") },
    { number("4"), text("spóźniona\npowtórzyć"), number("0.336"), text("_x0041_") },
    { number("5"), text("Nowak Anna"), number("6"), {} },
};

// The points columns of Points.
const SheetFormat Format { { 2, 3 } };

struct Copy
{
    QString fixture;
    QString label; // "saved" or "saved again"
    QString file; // its name in the folder soffice reads
    QByteArray bytes;
    QString pointsSheet;
    int scored = 0;
};

// The fixtures a teacher's workbook may look like, and the sheet scored in each.
const QList<std::pair<QString, int>> Fixtures {
    { "libreoffice.ods", 0 },
    { "libreoffice.xlsx", 0 },
    { "excel.xlsx", 0 },
    { "openpyxl.xlsx", 0 },
    { "openpyxl-punkty.xlsx", 0 },
    { "openpyxl-wykres.xlsx", 0 },
    { "openpyxl-ukryty.xlsx", 1 },
    { "openpyxl-chroniony.xlsx", 0 },
    { "libreoffice-punkty.ods", 0 },
    { "libreoffice-ukryty.ods", 1 },
    { "libreoffice-chroniony.ods", 0 },
};

// What a sheet reads as, or why it cannot be read (a chart sheet has no cells).
struct Reading
{
    bool read = false;
    Cells rows;
};

Reading readingOf(const QByteArray& bytes, int index)
{
    try {
        return { true, readWorkbook(bytes, index).table.rows };
    } catch (const Error&) {
        return {};
    }
}

qsizetype cellCount(const Cells& rows)
{
    qsizetype count = 0;
    for (const QList<WorkbookCell>& row : rows)
        count += row.size();
    return count;
}

// A cell as a spreadsheet holds it: a number to the 15 significant digits spreadsheets keep
// (LibreOffice saves 0.30000000000000004 as 0.3), a text's line ends as an .ods paragraph
// holds them (a carriage return Excel stored as _x000D_ is not kept), a logical value as the
// number LibreOffice keeps for it (it saves the result of =FALSE() as 0 shown as FALSE).
WorkbookCell held(WorkbookCell cell)
{
    if (cell.kind == WorkbookCell::Kind::Boolean)
        cell = { WorkbookCell::Kind::Number,
            cell.value == QStringLiteral("PRAWDA") ? QStringLiteral("1") : QStringLiteral("0") };
    if (cell.kind == WorkbookCell::Kind::Number)
        cell.value = QString::number(cell.value.toDouble(), 'g', 15);
    else if (cell.kind == WorkbookCell::Kind::Text)
        cell.value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return cell;
}

// A spreadsheet pads a sheet to a rectangle of its own: what matters is every cell that holds
// something, at its place.
Cells trimmed(Cells rows)
{
    for (QList<WorkbookCell>& row : rows) {
        for (WorkbookCell& cell : row)
            cell = held(cell);
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QString shown(const WorkbookCell& cell)
{
    return QStringLiteral("%1 \"%2\"").arg(int(cell.kind)).arg(cell.value);
}

// The first cell that differs, by its place: "B3: 1 \"x\" became 2 \"3\"".
QString firstDifference(const Cells& expected, const Cells& actual)
{
    const Cells a = trimmed(expected), b = trimmed(actual);
    for (qsizetype row = 0; row < std::max(a.size(), b.size()); ++row) {
        const QList<WorkbookCell> left = a.value(row), right = b.value(row);
        for (qsizetype column = 0; column < std::max(left.size(), right.size()); ++column) {
            if (left.value(column) != right.value(column))
                return QStringLiteral("R%1C%2: %3 became %4")
                    .arg(row + 1)
                    .arg(column + 1)
                    .arg(shown(left.value(column)), shown(right.value(column)));
        }
    }
    return QString();
}

QByteArray partOf(const QByteArray& archive, const QString& name)
{
    for (const ZipEntry& entry : unzipEntries(archive)) {
        if (entry.name == name)
            return entry.data;
    }
    return QByteArray();
}

const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString FoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

// The cell styles of the first row of that sheet's cells that hold something, and which cell
// styles of the file are bold, as LibreOffice wrote them in content.xml.
QString headerNotBold(const QByteArray& content, const QString& sheet)
{
    QXmlStreamReader xml(content);
    QStringList bold, header;
    QString style;
    bool inSheet = false, inRow = false, rowSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"style")
                style.clear();
            if (inRow && xml.name() == u"table-row") {
                inRow = false;
                rowSeen = !header.isEmpty();
            }
            if (xml.name() == u"table")
                inSheet = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"style" && attributes.value(StyleNs, "family") == u"table-cell")
            style = attributes.value(StyleNs, "name").toString();
        else if (xml.name() == u"text-properties" && !style.isEmpty()
            && attributes.value(FoNs, "font-weight") == u"bold")
            bold << style;
        else if (xml.name() == u"table" && attributes.value(TableNs, "name") == sheet)
            inSheet = true;
        else if (inSheet && !rowSeen && xml.name() == u"table-row")
            inRow = true;
        else if (inRow && xml.name() == u"table-cell"
            && attributes.hasAttribute(OfficeNs, "value-type"))
            header << attributes.value(TableNs, "style-name").toString();
    }
    if (header.isEmpty())
        return "no header row";
    for (const QString& cell : header) {
        if (!bold.contains(cell))
            return "a header cell of style \"" + cell + "\" not bold";
    }
    return QString();
}

QString soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Our sanitizer's settings are for our code, not for LibreOffice.
QProcessEnvironment officeEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

class TestWorkbookLibreOffice : public QObject
{
    Q_OBJECT
private slots:
    void opensEverySavedCopy()
    {
        const QString office = soffice();
        if (office.isEmpty())
            QFAIL("soffice is not installed: install libreoffice-calc-nogui "
                  "(scripts/install-deps.sh test)");
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QDir in(temp.filePath("in")), out(temp.filePath("out")), again(temp.filePath("xlsx"));
        QVERIFY(
            QDir().mkpath(in.path()) && QDir().mkpath(out.path()) && QDir().mkpath(again.path()));

        QList<Copy> copies;
        for (const auto& [fixture, scored] : Fixtures) {
            const QByteArray original = workbookFixture(fixture);
            const SheetPlan plan = planSheet(original, "Punkty", scored);
            const QByteArray saved = withSheet(original, "Punkty", scored, Points, Format);
            // Saved again, the kit's own sheet is replaced.
            const QByteArray again = withSheet(saved, "Punkty", scored, Points, Format);
            const QFileInfo info(fixture);
            const QString base = info.completeBaseName() + u'-' + info.suffix();
            copies << Copy { fixture, "saved", base + ".1." + info.suffix(), saved, plan.name,
                scored };
            copies << Copy { fixture, "saved again", base + ".2." + info.suffix(), again, plan.name,
                scored };
        }
        QStringList files;
        for (const Copy& copy : copies) {
            QFile file(in.filePath(copy.file));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(copy.bytes) == copy.bytes.size());
            files << file.fileName();
        }
        const QString profile = temp.filePath("profile");
        QString log = convert(office, profile, "ods", out.path(), files);
        // LibreOffice's .ods saved again by it as .xlsx: the kit's mark must outlive both.
        QStringList saved;
        for (const Copy& copy : copies)
            saved << out.filePath(QFileInfo(copy.file).completeBaseName() + ".ods");
        log += convert(office, profile, "xlsx", again.path(), saved);

        bool allSame = true;
        for (const Copy& copy : copies) {
            const QString base = QFileInfo(copy.file).completeBaseName();
            const QString result
                = compared(copy, out.filePath(base + ".ods"), again.filePath(base + ".xlsx"));
            allSame = allSame && result.endsWith("same");
            std::printf("%s\n", qPrintable(result));
        }
        std::fflush(stdout);
        QVERIFY2(allSame, qPrintable(log));
    }

private:
    // What soffice said, converting the files into `folder` as `format`.
    static QString convert(const QString& office, const QString& profile, const QString& format,
        const QString& folder, const QStringList& files)
    {
        QProcess process;
        process.setProcessEnvironment(officeEnvironment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(office,
            QStringList { "--headless", "--norestore",
                "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--convert-to",
                format, "--outdir", folder }
                + files);
        if (!process.waitForFinished(240000))
            return "soffice did not finish in four minutes\n";
        return QString::fromLocal8Bit(process.readAll());
    }

    // Whether the kit finds its own sheet again in LibreOffice's copy.
    static bool markKept(const Copy& copy, const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        try {
            const SheetPlan plan = planSheet(file.readAll(), "Punkty", copy.scored);
            return plan.replaces && plan.name == copy.pointsSheet;
        } catch (const Error&) {
            return false;
        }
    }

    // One line for the fixture: sheets and cells compared, and the result.
    static QString compared(const Copy& copy, const QString& converted, const QString& asXlsx)
    {
        const QString head = QStringLiteral("%1 (%2):").arg(copy.fixture, copy.label);
        QFile file(converted);
        if (!file.open(QIODevice::ReadOnly))
            return head + " LibreOffice could not load it (nothing written): FAILED";
        const QByteArray office = file.readAll();
        QStringList names, officeNames;
        try {
            names = readWorkbook(copy.bytes).sheetNames;
            officeNames = readWorkbook(office).sheetNames;
        } catch (const Error& error) {
            return head + " LibreOffice's copy does not read (" + error.message() + "): FAILED";
        }
        if (names != officeNames)
            return head + " sheets " + names.join(", ") + " became " + officeNames.join(", ")
                + ": FAILED";
        const QByteArray original = workbookFixture(copy.fixture);
        int sheets = 0;
        qsizetype cells = 0;
        QStringList changed;
        for (int index = 0; index < names.size(); ++index) {
            Reading expected = names[index] == copy.pointsSheet ? Reading { true, Points }
                                                                : readingOf(original, index);
            if (!expected.read) // a chart sheet: it is there, by name, and has no cells
                continue;
            const Reading actual = readingOf(office, index);
            ++sheets;
            cells += cellCount(expected.rows);
            if (!actual.read)
                changed << names[index] + " (does not read)";
            else if (const QString cell = firstDifference(expected.rows, actual.rows);
                     !cell.isEmpty())
                changed << names[index] + " (" + cell + ")";
        }
        const QString counts = QStringLiteral(" %1 of %2 sheets, %3 cells compared")
                                   .arg(sheets)
                                   .arg(names.size())
                                   .arg(cells);
        if (!changed.isEmpty())
            return head + counts + ", changed: " + changed.join(", ") + ": FAILED";
        if (!markKept(copy, converted) || !markKept(copy, asXlsx))
            return head + counts + ", same, but the kit's sheet is not found again in "
                + (markKept(copy, converted) ? "the .xlsx" : "the .ods")
                + " LibreOffice saved: FAILED";
        // Headless, LibreOffice keeps no view settings at all (nothing is shown), so the frozen
        // row is not in what it saves; tst_workbookwriter checks that part of the format.
        const QString format = headerNotBold(partOf(office, "content.xml"), copy.pointsSheet);
        if (!format.isEmpty())
            return head + counts + ", same, but in LibreOffice's .ods " + format + ": FAILED";
        return head + counts
            + ", the kit's sheet found again in .ods and .xlsx, its header bold: same";
    }
};

QTEST_APPLESS_MAIN(TestWorkbookLibreOffice)
#include "tst_workbooklibreoffice.moc"
