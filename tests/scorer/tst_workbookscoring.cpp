/*
 * Checks that class sheets in .ods and .xlsx workbooks are scored into CSV with the right points,
 * messages and exit status. Some tests call the scoring functions directly on fixture bytes,
 * others start the built program and look at its output, error text and files. Where no fixture
 * holds the needed case, a test takes one apart, changes one entry inside the archive and scores
 * the result. In the runs of the program, status 0 comes with a scored sheet, 1 with a sheet that
 * has refused cells, and 2 with no scored sheet at all.
 */
#include "NormScorer.h"
#include "NormTable.h"
#include "ScorerCommand.h"
#include "SheetScorer.h"
#include "SheetSource.h"
#include "WorkbookReader.h"
#include "ZipFixture.h"
#include "core/Error.h"
#include "core/FloatConvert.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands at the start of the CSV expected from a workbook, and has to be cut off again before that
// CSV is parsed.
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

// Gives the age group to ask the calculator for, from the text of an age cell. The caption is
// compared first because toInt() returns 0 for text that is not a number, which would put a row of
// the middle group into AgeGroup12.
int ageGroupOf(const QString& age)
{
    if (age == ageGroupCaption(AgeGroup14))
        return AgeGroup14;
    const int years = age.toInt();
    // Both limits are inclusive: 12 gives AgeGroup12, 13 and 15 give AgeGroup14, 16 gives
    // AgeGroup16.
    return years <= 12 ? AgeGroup12 : years <= 15 ? AgeGroup14 : AgeGroup16;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot with the suffix _data fills the
// table for the slot it is named after, which then runs once per row. QFETCH finds a column by its
// name, so the variable's name and type must match those given to addColumn.
class TestWorkbookScoring : public QObject
{
    Q_OBJECT
private slots:
    void scoresTheFirstSheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("scored");
        // Both formats share one expected text, so a difference between the two readers shows up
        // as a failure of one row.
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << LibreOfficeScored;
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx" << LibreOfficeScored;
    }
    void scoresTheFirstSheet()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, scored);
        const ScoredSheet sheet = scoreSheet(workbookFixture(file));
        // Compared as text, so that a mismatch is printed with readable Polish letters instead of
        // escaped bytes.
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
        // Rows in the messages are counted from 1, as a spreadsheet numbers them, while the loops
        // of the test count from 0.
        QTest::newRow("Excel .xlsx")
            << "excel.xlsx"
            << QStringList { "wiersz 5, kolumna \"Krzyżowy\": \"#DIV/0!\" nie jest liczbą",
                   "wiersz 7, kolumna \"Wiek\": brak wieku; wyniki tego wiersza nie są liczone" };
    }
    void pointsAreTheCalculatorsForTheStoredValue()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, refusals);
        const QByteArray bytes = workbookFixture(file);
        const SheetSource source = readSheetSource(bytes);
        const ScoredTable scored = scoreTable(source.table, source.layout);
        QCOMPARE(scored.refusalMessages(), refusals);
        // The workbook is read a second time, without scoring, to have the stored values to check
        // the points against.
        const SheetTable cells = readWorkbook(bytes).table;
        // The header is in the second row, under a title, which is why the loop below starts at
        // row 2 and finds the age in column 1.
        QCOMPARE(scored.layout.headerRow, 1);
        int scoredCells = 0;
        for (int row = 2; row < cells.rows.size(); ++row) {
            const QString age = cells.rows[row][1].value;
            for (int test = 0; test < TestCount; ++test) {
                // A negative column means the sheet has no results for this test.
                if (scored.resultColumns[test] < 0)
                    continue;
                // The scored table has points columns put in between the results, so its columns
                // have to be mapped back to those of the workbook. In the LibreOffice class
                // "Reakcja złożona" is column 4 when scored but column 3 in the workbook, because
                // the points of "Reakcja prosta" come before it.
                const WorkbookCell& cell
                    = cells.rows[row][scored.sourceColumns[scored.resultColumns[test]]];
                const std::optional<int> points = scored.points[row][test];
                const QString shown = scored.table.records[row][scored.pointsColumns[test]].text;
                // A result without points must show an empty cell, not a 0, which is a real score.
                QCOMPARE(shown, points ? QString::number(*points) : QString());
                // An empty cell, a text, an error value or a missing age must give no points;
                // there is nothing to ask the calculator then.
                if (!cell.isNumber() || age.isEmpty()) {
                    QVERIFY(!points);
                    continue;
                }
                // The stored value has a decimal point whatever the sheet displays, so the
                // separator is fixed here.
                const float stored = tryStrToFloat(cell.value, u'.').value();
                QCOMPARE(points, NormScorer().ScoreResult(ageGroupOf(age), test, stored));
                ++scoredCells;
            }
        }
        // Keeps the test from passing when the loop skips everything. The LibreOffice class has 11
        // scored cells: three pupils with four tests, less one blank result.
        QVERIFY(scoredCells >= 10);
    }

    // A reaction time stored as 0.346 and shown to two decimals as "0,35" (as a CSV export
    // writes it) scores as 0.346: 6 points at 12 years, where 0,35, the first threshold, scores 5.
    void aRoundedDisplayDoesNotChangeThePoints()
    {
        QByteArray content;
        // An .ods file is a zip archive whose cells are in content.xml; that entry is taken out to
        // be edited as plain bytes.
        for (const ZipEntry& entry : unzipEntries(workbookFixture("libreoffice.ods"))) {
            if (entry.name == u"content.xml")
                content = entry.data;
        }
        // The pattern covers the stored value and the displayed text together, so that both change
        // in the same cell.
        const QByteArray cell = "office:value=\"0.512\" calcext:value-type=\"float\"><text:p>0.51<";
        // replace() does nothing when the pattern is absent, and the test would then score the
        // unchanged workbook.
        QVERIFY(content.contains(cell));
        content.replace(cell, "office:value=\"0.346\" calcext:value-type=\"float\"><text:p>0.35<");
        const QByteArray workbook
            = withEntry(workbookFixture("libreoffice.ods"), "content.xml", content);

        const ScoredSheet scored = scoreSheet(workbook);
        QVERIFY2(scored.bytes.contains("Nowak Anna;12;0,336;0;0,346;6;"), scored.bytes.constData());
        // The same display as plain CSV: here 0,35 is the only number there is, so it scores 5 and
        // not 6. The input has no byte order mark and neither does the scored copy.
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
        // The option is accepted after the file as well as before it.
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
        // Replaces the placeholder wherever it stands, since the rows put the file at different
        // positions.
        arguments.replaceInStrings(QStringLiteral("FILE"), file);
        program.start(KAMT_PUNKTY, arguments);
        // Ends standard input, so the program cannot wait for data on it.
        program.closeWriteChannel();
        // Also false when the program could not be started. The exit code and the output are
        // complete only after this.
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), status);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        if (status == 0) {
            QCOMPARE(program.readAllStandardOutput(), LibreOfficeScored);
            QCOMPARE(err, QString());
        } else {
            // Only the end is compared, because the program's name and the workbook's path come
            // before the message.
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
        // Read as raw bytes, so the byte order mark and the line ends are checked too.
        QCOMPARE(file.readAll(), LibreOfficeScored);

        QProcess piped;
        // With no file among the arguments the workbook is taken from standard input, which must
        // be closed after writing to mark its end.
        piped.start(KAMT_PUNKTY, { "-o", dir.filePath("z-wejscia.csv") });
        piped.write(workbookFixture("excel.xlsx"));
        piped.closeWriteChannel();
        QVERIFY(piped.waitForFinished());
        // This fixture has two refusals, so the status is 1, yet the scored sheet is still
        // written.
        QCOMPARE(piped.exitCode(), 1);
        QVERIFY(QFile::exists(dir.filePath("z-wejscia.csv")));

        QProcess locked;
        const QString lockedOutput = dir.filePath("haslo.csv");
        locked.start(KAMT_PUNKTY,
            { "-o", lockedOutput, QStringLiteral(KAMT_WORKBOOK_FIXTURES "/haslo.ods") });
        QVERIFY(locked.waitForFinished());
        // An unreadable workbook gives status 2, and the output file must not even be created.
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
        // Sheet 1 would be the CSV's only content, but the option is refused all the same, with
        // status 2.
        program.start(KAMT_PUNKTY, { "-a", "1" });
        program.write("Wiek;Krzyżowy\r\n12;96\r\n");
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitCode(), 2);
        // The whole message is compared: input from standard input has no path to name.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
            QStringLiteral("kamt-punkty: to plik CSV, który ma tylko jeden arkusz; opcja --arkusz "
                           "jest dla skoroszytów (.ods, .xlsx)")
                + MessageLineEnd);
    }

    // The sheet scored by default is the one the workbook opens on; a hidden one only when
    // chosen, and then said; a sheet that cannot be scored is named with the way to another.
    void sheetTheWorkbookOpensOn_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("messages");
        const QString ukryty = QStringLiteral(KAMT_WORKBOOK_FIXTURES "/ukryty.ods");
        const QString openpyxl = QStringLiteral(KAMT_WORKBOOK_FIXTURES "/openpyxl-aktywny.xlsx");
        // The messages name the file as the system writes paths.
        const QString ukrytyShown = QDir::toNativeSeparators(ukryty);
        const QString openpyxlShown = QDir::toNativeSeparators(openpyxl);
        // Only the formula in a result column is refused, hence the count of 1 and status 1. The
        // one in "Uwagi" is not needed for points and is copied without a message, with an
        // apostrophe before it like the other.
        QTest::newRow("the active sheet, not the hidden first") << openpyxl << QStringList {} << 1
                                                                << Bom
                + "Nazwisko;Wiek;Reakcja prosta;Reakcja prosta pkt;Reakcja złożona;Reakcja "
                  "złożona pkt;Uwagi\r\nNowak;12;0,3;2;'=C2/40;;'=B2/40\r\n"
                                                                << "kamt-punkty: " + openpyxlShown
                + ": wiersz 2, kolumna \"Reakcja złożona\": \"=C2/40\" to formuła bez zapisanej "
                  "wartości; otwórz skoroszyt w arkuszu kalkulacyjnym, by ją policzył, i zapisz "
                  "go\nkamt-punkty: "
                + openpyxlShown + ": odrzucone komórki: 1; ich punkty są puste\n";
        // The hidden sheet comes first in the workbook, so the one it opens on is the second. The
        // list in the message still names the hidden one and marks it.
        QTest::newRow("the first visible sheet cannot be scored")
            << ukryty << QStringList {} << 2 << QByteArray()
            << "kamt-punkty: " + ukrytyShown
                + ": arkusz \"Instrukcja\": w pierwszym wierszu (nagłówku) nie ma kolumny "
                  "\"Wiek\" z wiekiem w latach lub grupą wiekową; to arkusz, na którym skoroszyt "
                  "się otwiera; wybierz inny opcją -a \"nazwa\" (arkusze skoroszytu: \"Klasa 5b "
                  "2023\" (ukryty), \"Instrukcja\", \"Klasa 5b\")\n";
        // The note about the hidden sheet is a warning, not a refusal, so the status stays 0.
        QTest::newRow("a hidden sheet chosen")
            << ukryty << QStringList { "-a", "Klasa 5b 2023" } << 0
            << Bom + "Nazwisko;Wiek;Reakcja prosta;Reakcja prosta pkt\r\nStary;12;0,4;0\r\n"
            << "kamt-punkty: " + ukrytyShown
                + ": arkusz \"Klasa 5b 2023\" jest ukryty w skoroszycie; liczony, bo wybrano go "
                  "opcją -a\n";
        // Hidden sheets count in the numbering: "Klasa 5b" is third in the workbook, though only
        // second among the visible ones.
        QTest::newRow("the visible class chosen") << ukryty << QStringList { "-a", "3" } << 0
                                                  << Bom
                + "Nazwisko;Wiek;Reakcja prosta;Reakcja prosta pkt;Reakcja złożona;Reakcja "
                  "złożona pkt\r\nNowak;12;0,25;4;0,35;5\r\n"
                                                  << QString();
    }
    void sheetTheWorkbookOpensOn()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, output);
        QFETCH(QString, messages);
        QProcess program;
        program.start(KAMT_PUNKTY, arguments << file);
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
        // The expected messages are written with a plain line feed and turned into the system's
        // line ends here. The CSV below is not converted, as its lines end with CR LF on each
        // system.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
            QString(messages).replace(u'\n', MessageLineEnd));
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(output));
        QCOMPARE(program.exitCode(), status);
    }

    // A workbook's cell is written to CSV so that a spreadsheet opening it reads the same data:
    // a text a spreadsheet would compute as a formula keeps an apostrophe before it, numbers
    // stay numbers.
    void csvFromAWorkbookStaysData_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("text starting with =")
            << QByteArray("<c r=\"A3\" t=\"inlineStr\"><is><t>=B2/40</t></is></c>") << "'=B2/40";
        QTest::newRow("text starting with +")
            << QByteArray("<c r=\"A3\" t=\"inlineStr\"><is><t>+48 600</t></is></c>") << "'+48 600";
        QTest::newRow("text starting with -")
            << QByteArray("<c r=\"A3\" t=\"inlineStr\"><is><t>-A1</t></is></c>") << "'-A1";
        QTest::newRow("text starting with @")
            << QByteArray("<c r=\"A3\" t=\"inlineStr\"><is><t>@SUM(1)</t></is></c>") << "'@SUM(1)";
        // _x0009_ is how the workbook's XML escapes a tab. It has to be decoded first, and the
        // apostrophe then goes before the tab itself.
        QTest::newRow("text starting with a tab")
            << QByteArray("<c r=\"A3\" t=\"inlineStr\"><is><t>_x0009_=1</t></is></c>") << "'\t=1";
        // The file stores the formula without its equals sign; the sign is added back in the CSV,
        // and then needs the apostrophe.
        QTest::newRow("formula without a value")
            << QByteArray("<c r=\"A3\"><f>B2/40</f><v/></c>") << "'=B2/40";
        // Starts with a minus like "-A1" above, but the cell's type is a number, so it gets a
        // decimal comma and no apostrophe.
        QTest::newRow("negative number stays a number")
            << QByteArray("<c r=\"A3\"><v>-5.5</v></c>") << "-5,5";
        QTest::newRow("plain text as it is")
            << QByteArray("<c r=\"A3\" t=\"inlineStr\"><is><t>Nowak</t></is></c>") << "Nowak";
    }
    void csvFromAWorkbookStaysData()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QString, written);
        // The tested cell goes into A3, under the heading "Uwagi", which is not a scored column.
        // Row 2 is left out of the XML on purpose of position: the reader must keep the gap for
        // row 3 to stay the third record.
        const QByteArray sheet
            = "<worksheet xmlns=\"http://schemas.openxmlformats.org/"
              "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" "
              "t=\"inlineStr\"><is><t>Uwagi</t></is></c><c r=\"B1\" "
              "t=\"inlineStr\"><is><t>Wiek</t></is></c><c r=\"C1\" t=\"inlineStr\"><is>"
              "<t>Krzyżowy</t></is></c></row><row r=\"3\">"
            + cell + "<c r=\"B3\"><v>12</v></c></row></sheetData></worksheet>";
        // Only the sheet's XML is replaced; the remaining entries of the fixture keep the workbook
        // complete.
        const QByteArray workbook
            = withEntry(workbookFixture("excel.xlsx"), "xl/worksheets/sheet1.xml", sheet);
        const SheetSource source = readSheetSource(workbook, 0);
        const QByteArray csv = scoredCsv(source, scoreTable(source.table, source.layout));
        // The byte order mark is cut off so that it does not become part of the first heading.
        const QList<CsvRecord> records
            = readCsv(QString::fromUtf8(csv.mid(Bom.size())), u';').records;
        // value() gives an empty record or field when the index is out of range, so a missing row
        // fails the comparison instead of stopping the program.
        QCOMPARE(records.value(2).value(0).text, written);
    }

    // A number stored one binary step above a threshold is the threshold as every spreadsheet
    // shows it: shown so and scored as the threshold itself.
    void aBinaryTailIsNotPartOfTheNumber()
    {
        QByteArray content;
        for (const ZipEntry& entry : unzipEntries(workbookFixture("libreoffice.ods"))) {
            if (entry.name == u"content.xml")
                content = entry.data;
        }
        // Unlike the rounding test, the pattern stops before the displayed text, which stays as it
        // was; the result can only come from the stored value.
        const QByteArray cell = "office:value=\"0.512\" calcext:value-type=\"float\">";
        QVERIFY(content.contains(cell));
        // The next double above 0.35, the first threshold of "Reakcja złożona" at 12 years.
        content.replace(cell, "office:value=\"0.35000000000000003\" calcext:value-type=\"float\">");
        const ScoredSheet scored
            = scoreSheet(withEntry(workbookFixture("libreoffice.ods"), "content.xml", content));
        // The written number must have lost the tail, and the points must be the 5 of an exact
        // 0,35.
        QVERIFY2(scored.bytes.contains("Nowak Anna;12;0,336;0;0,35;5;"), scored.bytes.constData());
    }

    // The container of an old .xls also holds an .xlsx saved with a password to open it.
    void anEncryptedXlsxIsNotAnOldXls()
    {
        // The 8 bytes of the signature and 504 zeros make up 512 bytes, followed by the stream
        // name that tells the two kinds of file apart.
        QByteArray encrypted("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        encrypted += QByteArray(504, '\0');
        // Writes the name as UTF-16 with the low byte first, so "E" becomes 45 00. The loop also
        // takes the literal's closing zero, which makes 15 units, or 30 bytes.
        for (const char16_t c : u"EncryptionInfo")
            encrypted.append(char(c & 0xFF)).append(char(c >> 8));
        // Stays empty if nothing is thrown, and the comparison then fails.
        QString message;
        try {
            readSheetSource(encrypted);
        } catch (const Error& error) {
            message = error.message();
        }
        QCOMPARE(message,
            QStringLiteral("skoroszyt jest zaszyfrowany (chroniony hasłem otwarcia); zapisz go bez "
                           "hasła"));
    }

    // Scored once, the CSV written from a workbook scores again to the very same bytes.
    void theWrittenCsvScoresAgainAsItIs()
    {
        // This fixture has refused cells, so the second pass must also refuse the same cells with
        // the same row numbers. Equal bytes mean that points columns already present are not added
        // a second time and that apostrophes do not pile up.
        const ScoredSheet first = scoreSheet(workbookFixture("excel.xlsx"));
        const ScoredSheet again = scoreSheet(first.bytes);
        QCOMPARE(again.bytes, first.bytes);
        QCOMPARE(again.refusals, first.refusals);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkbookScoring)
#include "tst_workbookscoring.moc"
