#include "Error.h"
#include "FloatConvert.h"
#include "NormScorer.h"
#include "NormTable.h"
#include "ScorerCommand.h"
#include "SheetScorer.h"
#include "SheetSource.h"
#include "WorkbookReader.h"
#include "ZipFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");
// The program's messages are console text: their lines end as the system's lines do.
#ifdef Q_OS_WIN
const QString MessageLineEnd = QStringLiteral("\r\n");
#else
const QString MessageLineEnd = QStringLiteral("\n");
#endif

// The class of the LibreOffice fixtures, scored: numbers as stored, with a decimal comma.
const QByteArray LibreOfficeScored = Bom
    + "Klasa 5b – wyniki KAMT;;;;;;;;\r\n"
      "Nazwisko i imię;Wiek;Reakcja prosta;Reakcja prosta pkt;Reakcja złożona;Reakcja złożona "
      "pkt;Piórkowski;Piórkowski pkt;Krzyżowy;Krzyżowy pkt;Data badania;Zgoda;Uwagi\r\n"
      "Nowak Anna;12;0,336;0;0,512;3;96;2;45;6;2024-09-02;PRAWDA;\"spóźniona\npowtórzyć"
      "Krzyżowy\"\r\n"
      "Lis Piotr;14;0,25;3;;;101;0;47;6;2024-09-03;FAŁSZ;\r\n"
      "Kowalska  Ewa;13, 14 i 15 lat;0,287;1;0,45;3;88;1;52;6;;;\r\n";

int ageGroupOf(const QString& age)
{
    if (age == ageGroupCaption(AgeGroup14))
        return AgeGroup14;
    const int years = age.toInt();
    return years <= 12 ? AgeGroup12 : years <= 15 ? AgeGroup14 : AgeGroup16;
}

} // namespace

class TestWorkbookScoring : public QObject
{
    Q_OBJECT
private slots:
    void scoresTheFirstSheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("scored");
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << LibreOfficeScored;
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx" << LibreOfficeScored;
    }
    void scoresTheFirstSheet()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, scored);
        const ScoredSheet sheet = scoreSheet(workbookFixture(file));
        QCOMPARE(QString::fromUtf8(sheet.bytes), QString::fromUtf8(scored));
        QCOMPARE(sheet.refusals, QStringList());
        QCOMPARE(sheet.warnings, QStringList());
    }

    // Every points cell is what the calculator gives for the number the workbook stores, not for
    // the number it displays; an error value and a row without an age are refused by name.
    void pointsAreTheCalculatorsForTheStoredValue_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("refusals");
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << QStringList();
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx" << QStringList();
        QTest::newRow("Excel .xlsx")
            << "excel.xlsx"
            << QStringList {
                   "wiersz 5, kolumna \"Krzyżowy\": \"#DIV/0!\" to błąd formuły, nie liczba",
                   "wiersz 7, kolumna \"Wiek\": brak wieku; wyniki tego wiersza nie są liczone",
                   "wiersz 7, kolumna \"Piórkowski\": \"0,00001\" to mniej niż połowa (28) "
                   "najlepszego progu norm (56), więc nie może być prawdziwym wynikiem; sprawdź, "
                   "co wpisano"
               };
    }
    void pointsAreTheCalculatorsForTheStoredValue()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, refusals);
        const QByteArray bytes = workbookFixture(file);
        const SheetSource source = readSheetSource(bytes);
        const ScoredTable scored = scoreTable(source.table, source.layout);
        QCOMPARE(scored.refusalMessages(), refusals);
        const SheetTable cells = readWorkbook(bytes).table;
        QCOMPARE(scored.layout.headerRow, 1);
        int scoredCells = 0;
        for (int row = 2; row < cells.rows.size(); ++row) {
            const QString age = cells.rows[row][1].value;
            for (int test = 0; test < TestCount; ++test) {
                if (scored.resultColumns[test] < 0)
                    continue;
                const WorkbookCell& cell
                    = cells.rows[row][scored.sourceColumns[scored.resultColumns[test]]];
                const std::optional<int> points = scored.points[row][test];
                const QString shown = scored.table.records[row][scored.pointsColumns[test]].text;
                QCOMPARE(shown, points ? QString::number(*points) : QString());
                if (!cell.isNumber() || age.isEmpty()) {
                    QVERIFY(!points);
                    continue;
                }
                const float stored = tryStrToFloat(cell.value, u'.').value();
                QCOMPARE(points, NormScorer().ScoreResult(ageGroupOf(age), test, stored));
                ++scoredCells;
            }
        }
        QVERIFY(scoredCells >= 10);
    }

    // A reaction time stored as 0.346 and shown to two decimals as "0,35" (as a CSV export
    // writes it) scores as 0.346: 6 points at 12 years, where 0,35, the first threshold, scores 5.
    void aRoundedDisplayDoesNotChangeThePoints()
    {
        QByteArray content;
        for (const ZipEntry& entry : unzipEntries(workbookFixture("libreoffice.ods"))) {
            if (entry.name == u"content.xml")
                content = entry.data;
        }
        const QByteArray cell = "office:value=\"0.512\" calcext:value-type=\"float\"><text:p>0.51<";
        QVERIFY(content.contains(cell));
        content.replace(cell, "office:value=\"0.346\" calcext:value-type=\"float\"><text:p>0.35<");
        const QByteArray workbook
            = withEntry(workbookFixture("libreoffice.ods"), "content.xml", content);

        const ScoredSheet scored = scoreSheet(workbook);
        QVERIFY2(scored.bytes.contains("Nowak Anna;12;0,336;0;0,346;6;"), scored.bytes.constData());
        const ScoredSheet exported = scoreSheet("Wiek;Reakcja złożona\r\n12;0,35\r\n");
        QCOMPARE(exported.bytes,
            QByteArray("Wiek;Reakcja złożona;Reakcja złożona pkt\r\n12;0,35;5\r\n"));
    }

    void chosenSheet_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // FILE stands for the workbook's path.
        QTest::newRow("first by number") << QStringList { "-a", "1", "FILE" } << 0 << "";
        QTest::newRow("first by name") << QStringList { "FILE", "--arkusz", "Klasa 5b" } << 0 << "";
        QTest::newRow("second, not a class's sheet")
            << QStringList { "--arkusz", "Notatki", "FILE" } << 2
            << "arkusz \"Notatki\": w pierwszym wierszu (nagłówku) nie ma kolumny \"Wiek\" z "
               "wiekiem w latach lub grupą wiekową; wybierz inny arkusz opcją -a \"nazwa\" "
               "(arkusze skoroszytu: \"Klasa 5b\", \"Notatki\")";
        QTest::newRow("no such sheet")
            << QStringList { "-a", "3", "FILE" } << 2
            << "skoroszyt nie ma arkusza \"3\"; jego arkusze to: \"Klasa 5b\", \"Notatki\" (albo "
               "ich numery od 1 do 2)";
        QTest::newRow("without its name")
            << QStringList { "FILE", "-a" } << 2 << "po -a podaj nazwę lub numer arkusza";
    }
    void chosenSheet()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString file = QStringLiteral(KAMT_WORKBOOK_FIXTURES "/libreoffice.ods");
        QProcess program;
        arguments.replaceInStrings(QStringLiteral("FILE"), file);
        program.start(KAMT_PUNKTY, arguments);
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), status);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        if (status == 0) {
            QCOMPARE(program.readAllStandardOutput(), LibreOfficeScored);
            QCOMPARE(err, QString());
        } else {
            QVERIFY2(err.endsWith(message + MessageLineEnd), qPrintable(err));
            QCOMPARE(program.readAllStandardOutput(), QByteArray());
        }
    }

    // The real program, a workbook named on its command line and read from standard input, the
    // scored sheet written to a file; a workbook it cannot read leaves no file.
    void theProgramScoresAWorkbook()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString output = dir.filePath("punkty.csv");
        QProcess program;
        program.start(KAMT_PUNKTY,
            { "-o", output, QStringLiteral(KAMT_WORKBOOK_FIXTURES "/libreoffice.xlsx") });
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), 0);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), LibreOfficeScored);

        QProcess piped;
        piped.start(KAMT_PUNKTY, { "-o", dir.filePath("z-wejscia.csv") });
        piped.write(workbookFixture("excel.xlsx"));
        piped.closeWriteChannel();
        QVERIFY(piped.waitForFinished());
        QCOMPARE(piped.exitCode(), 1);
        QVERIFY(QFile::exists(dir.filePath("z-wejscia.csv")));

        QProcess locked;
        const QString lockedOutput = dir.filePath("haslo.csv");
        locked.start(KAMT_PUNKTY,
            { "-o", lockedOutput, QStringLiteral(KAMT_WORKBOOK_FIXTURES "/haslo.ods") });
        QVERIFY(locked.waitForFinished());
        QCOMPARE(locked.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(locked.readAllStandardError())
                     .endsWith(QStringLiteral("skoroszyt jest zaszyfrowany (chroniony hasłem); "
                                              "zapisz go bez hasła")
                         + MessageLineEnd),
            "message");
        QVERIFY(!QFile::exists(lockedOutput));
    }

    // The option names a workbook's sheet; a CSV file has none to choose.
    void sheetOptionOnCsv()
    {
        QProcess program;
        program.start(KAMT_PUNKTY, { "-a", "1" });
        program.write("Wiek;Krzyżowy\r\n12;96\r\n");
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
            QStringLiteral("kamt-punkty: to plik CSV, który ma tylko jeden arkusz; opcja --arkusz "
                           "jest dla skoroszytów (.ods, .xlsx)")
                + MessageLineEnd);
    }

    // Scored once, the CSV written from a workbook scores again to the very same bytes.
    void theWrittenCsvScoresAgainAsItIs()
    {
        const ScoredSheet first = scoreSheet(workbookFixture("excel.xlsx"));
        const ScoredSheet again = scoreSheet(first.bytes);
        QCOMPARE(again.bytes, first.bytes);
        QCOMPARE(again.refusals, first.refusals);
    }
};

QTEST_GUILESS_MAIN(TestWorkbookScoring)
#include "tst_workbookscoring.moc"
