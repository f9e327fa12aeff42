#include "Error.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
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

// Texts a sheet must keep letter for letter: blanks in runs and at the ends, line ends, what
// XML and Office's own escapes would take for markup.
const Cells Points {
    { text("Nazwisko i imię"), text("Wiek"), text("Reakcja prosta"), text("Reakcja prosta pkt"),
        text("Razem") },
    { text("Kowalska  Ewa"), number("12"), number("0.336"), number("0"), number("0") },
    { text(" Lis <Piotr> & \"syn\""), text("13, 14 i 15 lat"), {}, {}, number("11") },
    { text("spóźniona\npowtórzyć"), number("14"), number("0.30000000000000004"), number("5"),
        text("_x0041_ a_b") },
};

QList<Workbook> allSheets(const QByteArray& bytes)
{
    QList<Workbook> sheets { readWorkbook(bytes) };
    for (int index = 1; index < sheets[0].sheetNames.size(); ++index)
        sheets << readWorkbook(bytes, index);
    return sheets;
}

QHash<QString, QByteArray> partsOf(const QByteArray& archive)
{
    QHash<QString, QByteArray> parts;
    for (const ZipEntry& entry : unzipEntries(archive))
        parts.insert(entry.name, entry.data);
    return parts;
}

} // namespace

class TestWorkbookWriter : public QObject
{
    Q_OBJECT
private slots:
    void addsTheSheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("changedParts");
        const QStringList xlsx { "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
            "[Content_Types].xml", "xl/worksheets/sheet3.xml" };
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods" << QStringList { "content.xml" };
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx" << xlsx;
        QTest::newRow("Excel .xlsx") << "excel.xlsx" << xlsx;
    }
    void addsTheSheet()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, changedParts);
        const QByteArray original = workbookFixture(file);
        const QByteArray saved = withSheet(original, "Punkty", Points);

        // The sheets that were there read as before; the new one holds the cells given.
        const QList<Workbook> before = allSheets(original);
        const QList<Workbook> after = allSheets(saved);
        QCOMPARE(after[0].sheetNames, before[0].sheetNames + QStringList { "Punkty" });
        for (int index = 0; index < before.size(); ++index) {
            QCOMPARE(after[index].table.rows, before[index].table.rows);
            QCOMPARE(after[index].table.merged, before[index].table.merged);
        }
        QCOMPARE(after.last().table.rows, Points);

        // Every part but those the new sheet needs is the same bytes, in the same order.
        const QHash<QString, QByteArray> beforeParts = partsOf(original);
        const QHash<QString, QByteArray> afterParts = partsOf(saved);
        QStringList changed;
        for (auto part = afterParts.begin(); part != afterParts.end(); ++part) {
            if (beforeParts.value(part.key()) != part.value())
                changed << part.key();
        }
        changed.sort();
        changedParts.sort();
        QCOMPARE(changed, changedParts);
        QList<QString> beforeOrder, afterOrder;
        for (const ZipEntry& entry : unzipEntries(original))
            beforeOrder << entry.name;
        for (const ZipEntry& entry : unzipEntries(saved))
            afterOrder << entry.name;
        QCOMPARE(afterOrder.mid(0, beforeOrder.size()), beforeOrder);
    }

    // An .ods keeps its "mimetype" first and stored, as the format asks.
    void odsMimetypeStaysFirst()
    {
        const QByteArray saved = withSheet(workbookFixture("libreoffice.ods"), "Punkty", Points);
        QCOMPARE(localHeaderOf(saved, "mimetype"), 0);
        QCOMPARE(saved.mid(8, 2), QByteArray("\0\0", 2)); // stored
        QCOMPARE(saved.mid(30, 8), QByteArray("mimetype"));
    }

    // Saved again, the sheet is replaced, never doubled; its name is compared without case.
    void replacesASheetOfThatName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstName");
        QTest::newRow(".ods") << "libreoffice.ods"
                              << "Punkty";
        QTest::newRow(".xlsx") << "excel.xlsx"
                               << "Punkty";
        QTest::newRow(".ods, other case") << "libreoffice.ods"
                                          << "PUNKTY";
        QTest::newRow(".xlsx, other case") << "libreoffice.xlsx"
                                           << "punkty";
    }
    void replacesASheetOfThatName()
    {
        QFETCH(QString, file);
        QFETCH(QString, firstName);
        const QByteArray original = workbookFixture(file);
        const QByteArray once = withSheet(original, firstName, Points);
        const Cells fewer { { text("Razem") }, { number("7") } };
        const QByteArray twice = withSheet(once, "Punkty", fewer);
        const Workbook read = readWorkbook(twice, 2);
        QCOMPARE(read.sheetNames, readWorkbook(original).sheetNames + QStringList { firstName });
        QCOMPARE(read.table.rows, fewer);
        QCOMPARE(readWorkbook(twice).table.rows, readWorkbook(original).table.rows);
    }

    // A sheet of a damaged .xlsx that points at a relationship or a part that is not there stays
    // as it was: the new sheet takes neither that relationship's id nor that part's name.
    void keepsWhatADamagedSheetPointsAt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray excel = workbookFixture("excel.xlsx");
        const QByteArray workbook = partsOf(excel).value("xl/workbook.xml");
        const QByteArray relationships = partsOf(excel).value("xl/_rels/workbook.xml.rels");
        const QByteArray lastSheet = "<sheet name=\"Notatki\" sheetId=\"2\" r:id=\"rId2\"/>";
        QVERIFY(workbook.contains(lastSheet));
        QTest::newRow("no relationship of its id") << withEntry(excel, "xl/workbook.xml",
            QByteArray(workbook).replace(
                lastSheet, lastSheet + "<sheet name=\"Stary\" sheetId=\"3\" r:id=\"rId5\"/>"));
        QTest::newRow("no part of its relationship") << withEntry(
            withEntry(excel, "xl/workbook.xml",
                QByteArray(workbook).replace(
                    lastSheet, lastSheet + "<sheet name=\"Stary\" sheetId=\"3\" r:id=\"rId9\"/>")),
            "xl/_rels/workbook.xml.rels",
            QByteArray(relationships)
                .replace("</Relationships>",
                    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                    "officeDocument/2006/relationships/worksheet\" "
                    "Target=\"worksheets/sheet3.xml\"/></Relationships>"));
    }
    void keepsWhatADamagedSheetPointsAt()
    {
        QFETCH(QByteArray, bytes);
        QString before;
        try {
            readWorkbook(bytes, 2);
            QFAIL("the damaged sheet reads");
        } catch (const Error& error) {
            before = error.message();
        }
        const QByteArray saved = withSheet(bytes, "Punkty", Points);
        QCOMPARE(readWorkbook(saved, 3).table.rows, Points);
        try {
            readWorkbook(saved, 2);
            QFAIL("the damaged sheet reads the new sheet's cells");
        } catch (const Error& error) {
            QCOMPARE(error.message(), before);
        }
    }

    void refusesWhatIsNoWorkbook_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << QByteArray("Wiek;Krzyżowy\r\n")
                              << "plik nie jest skoroszytem .ods ani .xlsx (nie jest archiwum zip)";
        QTest::newRow("zip of something else") << zipEntries({ { "notatki.txt", "klasa" } })
                                               << "plik nie jest skoroszytem .ods ani .xlsx";
        QTest::newRow(".ods without sheets")
            << withEntry(workbookFixture("libreoffice.ods"), "content.xml",
                   "<?xml version=\"1.0\"?><office:document-content "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>")
            << "nie można dopisać arkusza do skoroszytu .ods: content.xml nie ma arkuszy";
        QTest::newRow(".xlsx without its sheets' list")
            << withEntry(workbookFixture("excel.xlsx"), "xl/workbook.xml",
                   "<?xml version=\"1.0\"?><workbook "
                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "relationships\"/>")
            << "nie można dopisać arkusza do skoroszytu .xlsx: w xl/workbook.xml nie ma elementu "
               "sheets";
    }
    void refusesWhatIsNoWorkbook()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            withSheet(bytes, "Punkty", Points);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), message);
        }
    }
};

QTEST_APPLESS_MAIN(TestWorkbookWriter)
#include "tst_workbookwriter.moc"
