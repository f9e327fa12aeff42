#include "ClassSheet.h"
#include "Error.h"
#include "ZipFixture.h"

#include <QTest>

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

// The shown rows of a sheet, every cell's text with a decimal point.
QList<QStringList> shown(const ClassSheet& sheet)
{
    QList<QStringList> rows;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < sheet.columnCount(); ++column)
            cells << sheet.cellText(row, column, u'.');
        rows << cells;
    }
    return rows;
}

} // namespace

class TestClassSheet : public QObject
{
    Q_OBJECT
private slots:
    void rowsAndTotals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("rowNumbers");
        const QList<QStringList> libreOffice {
            { "Nowak Anna", "12", "0.336", "0", "0.512", "3", "96", "2", "45", "6", "2024-09-02",
                "PRAWDA", "spóźniona\npowtórzyćKrzyżowy", "11" },
            { "Lis Piotr", "14", "0.25", "3", "", "", "101", "0", "47", "6", "2024-09-03", "FAŁSZ",
                "", "9" },
            { "Kowalska  Ewa", "13, 14 i 15 lat", "0.287", "1", "0.45", "3", "88", "1", "52", "6",
                "", "", "", "11" },
        };
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << libreOffice << QList { 3, 4, 5 };
        QTest::newRow("LibreOffice .xlsx")
            << "libreoffice.xlsx" << libreOffice << QList { 3, 4, 5 };
        // The blank row 6 is not shown; a pupil without any points has no total.
        QTest::newRow("Excel .xlsx")
            << "excel.xlsx"
            << QList<QStringList> {
                   { "Nowak Anna", "12", "0.336", "0", "0.512", "3", "96", "2", "45", "6", "7.5",
                       "0", "2024-09-02", "spóźniona\r\npowtórzyć Krzyżowy", "11" },
                   { "Lis Piotr", "14", "0.25", "3", "", "", "101", "0", "47", "6", "6", "0",
                       "2024-09-03T12:00:00", "FAŁSZ", "9" },
                   { "Kowalska Ewa", "13, 14 i 15 lat", "0.287", "1", "0.3", "5",
                       "88", "1", "#DIV/0!", "", "", "", "", "zwolniona z Krzyżowy", "7" },
                   { "Wiśniewski Jan", "", "0.3", "", "", "", "0.00001", "", "", "", "", "", "",
                       "", "" },
               }
            << QList { 3, 4, 5, 7 };
    }
    void rowsAndTotals()
    {
        QFETCH(QString, file);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, rowNumbers);
        const ClassSheet sheet = ClassSheet::load(workbookFixture(file));
        QCOMPARE(shown(sheet), rows);
        for (int row = 0; row < sheet.rowCount(); ++row)
            QCOMPARE(sheet.rowNumber(row), rowNumbers[row]);
        QCOMPARE(sheet.headerText(sheet.totalColumn()), QStringLiteral("Razem"));
        QCOMPARE(sheet.headerText(3), QStringLiteral("Reakcja prosta pkt"));
        QVERIFY(sheet.isPointsColumn(3));
        QVERIFY(!sheet.isPointsColumn(2));
    }

    void numbersWithTheDecimalSeparatorGiven()
    {
        const ClassSheet sheet = ClassSheet::load(workbookFixture("libreoffice.ods"));
        QCOMPARE(sheet.cellText(0, 2, u','), QStringLiteral("0,336"));
        QCOMPARE(sheet.cellText(0, 2, u'.'), QStringLiteral("0.336"));
        // Texts are not numbers, whatever they hold.
        QCOMPARE(sheet.cellText(2, 1, u'.'), QStringLiteral("13, 14 i 15 lat"));
        // A CSV sheet is shown as it is written.
        const ClassSheet csv = ClassSheet::load("Imię;Wiek;Krzyżowy\r\nNowak;12;96,5\r\n");
        QCOMPARE(csv.cellText(0, 2, u'.'), QStringLiteral("96,5"));
        QCOMPARE(csv.cellText(0, 3, u'.'), QStringLiteral("5"));
    }

    void refusals()
    {
        const ClassSheet sheet = ClassSheet::load(workbookFixture("excel.xlsx"));
        const QString divided
            = QStringLiteral("wiersz 5, kolumna \"Krzyżowy\": \"#DIV/0!\" nie jest liczbą");
        const QString noAge = QStringLiteral(
            "wiersz 7, kolumna \"Wiek\": brak wieku; wyniki tego wiersza nie są liczone");
        QCOMPARE(sheet.refusalMessages(), QStringList({ divided, noAge }));
        QCOMPARE(sheet.refusalAt(2, 8), divided);
        QCOMPARE(sheet.refusalAt(3, 1), noAge);
        QCOMPARE(sheet.refusalPlaces(), (QList<std::pair<int, int>> { { 2, 8 }, { 3, 1 } }));
        for (const auto& [row, column] :
            QList<std::pair<int, int>> { { 2, 7 }, { 2, 9 }, { 0, 8 }, { 3, 2 } })
            QVERIFY2(sheet.refusalAt(row, column).isEmpty(), qPrintable(QString::number(column)));

        // A row out of line is refused whole: every cell of it carries the message.
        const ClassSheet csv = ClassSheet::load("Wiek;Krzyżowy\r\n12;96;x\r\n");
        QCOMPARE(csv.refusalAt(0, 0), csv.refusalMessages().value(0));
        QCOMPARE(csv.refusalAt(0, 2), csv.refusalMessages().value(0));
        QCOMPARE(csv.refusalPlaces(), (QList<std::pair<int, int>> { { 0, 0 } }));
    }

    void summary()
    {
        const ClassSheet sheet = ClassSheet::load(workbookFixture("excel.xlsx"));
        const QList<TestSummary> summaries = sheet.summary();
        QCOMPARE(summaries.size(), 5);
        const std::array<int, 7> reaction { 1, 1, 0, 1, 0, 0, 0 };
        QCOMPARE(summaries[0].name, QStringLiteral("Reakcja prosta"));
        QCOMPARE(summaries[0].counts, reaction);
        QCOMPARE(summaries[0].scored, 3);
        QCOMPARE(summaries[0].mean.value(), 4.0 / 3);
        // "Krzyżowy": one refused, one without age: one pupil scored.
        QCOMPARE(summaries[3].test, 3);
        QCOMPARE(summaries[3].scored, 2);
        QCOMPARE(summaries[3].counts[6], 2);
        QCOMPARE(summaries[3].mean.value(), 6.0);
        QCOMPARE(summaries[4].name, QStringLiteral("Podzielność uwagi"));

        const ClassSheet empty = ClassSheet::load("Wiek;Krzyżowy\r\n12;\r\n");
        QCOMPARE(empty.summary().value(0).scored, 0);
        QVERIFY(!empty.summary().value(0).mean);
    }

    // The sheet saving adds: the name, the age, each result and its points, the total; numbers
    // as numbers with a decimal point, exactly as stored.
    void pointsSheet()
    {
        const Cells cells = ClassSheet::load(workbookFixture("libreoffice.ods")).pointsSheet();
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells[0],
            QList({ text("Nazwisko i imię"), text("Wiek"), text("Reakcja prosta"),
                text("Reakcja prosta pkt"), text("Reakcja złożona"), text("Reakcja złożona pkt"),
                text("Piórkowski"), text("Piórkowski pkt"), text("Krzyżowy"), text("Krzyżowy pkt"),
                text("Razem") }));
        QCOMPARE(cells[1],
            QList({ text("Nowak Anna"), number("12"), number("0.336"), number("0"), number("0.512"),
                number("3"), number("96"), number("2"), number("45"), number("6"), number("11") }));
        QCOMPARE(cells[2][4], WorkbookCell {});
        QCOMPARE(cells[2][5], WorkbookCell {});
        QCOMPARE(cells[3][1], text("13, 14 i 15 lat"));
    }

    // Without a column named for the pupils, the first other column with a header names them.
    void pointsSheetNameColumn()
    {
        const Cells cells = ClassSheet::load("Klasa;Wiek;Krzyżowy\r\n5b;12;96\r\n").pointsSheet();
        QCOMPARE(cells[0][0], text("Klasa"));
        const Cells named
            = ClassSheet::load("Klasa;Wiek;Uczeń;Krzyżowy\r\n5b;12;Nowak;96\r\n").pointsSheet();
        QCOMPARE(named[0][0], text("Uczeń"));
        QCOMPARE(named[1][0], text("Nowak"));
    }

    void unreadable()
    {
        QVERIFY_THROWS_EXCEPTION(Error, ClassSheet::load(workbookFixture("haslo.ods")));
        QVERIFY_THROWS_EXCEPTION(Error, ClassSheet::load(workbookFixture("libreoffice.ods"), 1));
    }
};

QTEST_APPLESS_MAIN(TestClassSheet)
#include "tst_classsheet.moc"
