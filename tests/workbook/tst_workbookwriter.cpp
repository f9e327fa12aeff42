/*
 * Checks how a kit's points sheet is written into the bytes of a teacher's .ods or .xlsx workbook.
 * The tests take a fixture, sometimes patch single parts of its zip archive, call withSheet() and
 * then look at the result twice: through readWorkbook(), as a reader sees the sheets, and part by
 * part, as bytes. planSheet() tells beforehand what a save will do, and one test holds that
 * forecast against the save itself. Most tests save a second time, because the kit must recognise
 * its own sheet and replace it. The helpers in the unnamed namespace keep no state, so each test
 * builds its workbook afresh.
 */
#include "SheetNaming.h"
#include "WorkbookReader.h"
#include "WorkbookWriter.h"
#include "ZipFixture.h"
#include "core/Error.h"

#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using Cells = QList<QList<WorkbookCell>>;

namespace {

WorkbookCell text(const QString& value)
{
    return { WorkbookCell::Kind::Text, value };
}

// The number is kept as the text of its digits, so comparisons are letter for letter:
// "0.300000000000001" must come back with its last digit, which a comparison of rounded doubles
// could miss.
WorkbookCell number(const QString& value)
{
    return { WorkbookCell::Kind::Number, value };
}

// Texts a sheet must keep letter for letter: blanks in runs and at the ends, line ends, tabs,
// what XML and Office's own escapes would take for markup.
const Cells Points {
    { text("Nazwisko i imię"), text("Wiek"), text("Reakcja prosta"), text("Reakcja prosta pkt"),
        text("Razem") },
    { text("Kowalska  Ewa"), number("12"), number("0.336"), number("0"), number("0") },
    { text(" Lis <Piotr> & \"syn\""), text("13, 14 i 15 lat"), {}, {}, number("11") },
    { text("spóźniona\npowtórzyć"), number("14"), number("0.300000000000001"), number("5"),
        text("_x0041_ a_b") },
    { text("Nowak\tAnna"), number("13"), {}, {}, {} },
};

// Reads each sheet in workbook order; the first reading supplies the names that bound the loop. A
// sheet that cannot be read throws an Error out of here, so workbooks with a chart sheet or a
// damaged one go through readingOf() or a try block instead.
QList<Workbook> allSheets(const QByteArray& bytes)
{
    QList<Workbook> sheets { readWorkbook(bytes) };
    for (int index = 1; index < sheets[0].sheetNames.size(); ++index)
        sheets << readWorkbook(bytes, index);
    return sheets;
}

// Maps part names to contents for comparing. The hash loses the order of the archive, so tests
// that care about order walk unzipEntries() themselves. A lookup of a part that is not there gives
// an empty array, the same as an empty part; where that matters, contains() is asked as well.
QHash<QString, QByteArray> partsOf(const QByteArray& archive)
{
    QHash<QString, QByteArray> parts;
    for (const ZipEntry& entry : unzipEntries(archive))
        parts.insert(entry.name, entry.data);
    return parts;
}

// The archive with one part's text changed where it holds `from`; a fixture that lacks it is a
// fault of the test.
QByteArray patched(
    const QByteArray& archive, const QString& part, const QByteArray& from, const QByteArray& to)
{
    // A part that is not in the archive gives empty data here, so a misspelled part name ends in
    // the same qFatal() as a text that is not found.
    const QByteArray data = partsOf(archive).value(part);
    if (!data.contains(from))
        qFatal("%s does not hold %s", qPrintable(part), from.constData());
    // Each occurrence of `from` is replaced, not just the first, so the text passed must be long
    // enough to name one place where one change is meant.
    return withEntry(archive, part, QByteArray(data).replace(from, to));
}

// What a sheet reads as: its cells, or the message that it cannot be read (a chart sheet).
QString readingOf(const QByteArray& bytes, int index)
{
    // Works for readable and unreadable sheets alike, so a sheet can be compared before and after
    // a save without knowing which it is: an unreadable one must go on failing with the same
    // message.
    try {
        QString cells;
        for (const QList<WorkbookCell>& row : readWorkbook(bytes, index).table.rows) {
            // The kind goes in front of the value so that the text "12" and the number 12 give
            // different readings. Tabs end cells and line ends end rows, which keeps an empty cell
            // apart from a missing one.
            for (const WorkbookCell& cell : row)
                cells += QString::number(int(cell.kind)) + u':' + cell.value + u'\t';
            cells += u'\n';
        }
        return cells;
    } catch (const Error& error) {
        return error.message();
    }
}

// Every XML part the save changed or added, parsed with its namespaces: a prefix used where it
// is not declared is an error a spreadsheet refuses the file for.
QStringList malformedParts(const QByteArray& original, const QByteArray& saved)
{
    // Parts equal to their original are skipped, so a fault already in the fixture is not blamed
    // on the save. A part that is new has no original, compares with an empty array and is
    // therefore parsed.
    const QHash<QString, QByteArray> before = partsOf(original);
    QStringList malformed;
    for (const ZipEntry& entry : unzipEntries(saved)) {
        if (before.value(entry.name) == entry.data
            || !(entry.name.endsWith(".xml") || entry.name.endsWith(".rels")))
            continue;
        QXmlStreamReader xml(entry.data);
        xml.setNamespaceProcessing(true);
        // The reader also counts as being at its end once it meets an error, so the loop stops on
        // malformed XML, and hasError() then tells the two endings apart.
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            malformed << entry.name + ": " + xml.errorString();
    }
    return malformed;
}

// A workbook that already holds the kit's sheet, saved with sheet 0 as the one scored. Tests of
// replacing start here, then patch it to look as if a teacher had worked on that sheet.
QByteArray kitSaved(const QString& file)
{
    return withSheet(workbookFixture(file), "Punkty", 0, Points);
}

// The package's signature: its origin, one signature, their relationship and content types.
QByteArray signedXlsx(const QByteArray& xlsx)
{
    // The signature is made of two parts and the relationship that joins them, and is then
    // announced in the package's root relationships and in its content types. A save has to clear
    // all of these places; savesBesideTheTeachersWork() searches names and contents for what is
    // left.
    QByteArray bytes = withEntry(xlsx, "_xmlsignatures/origin.sigs", QByteArray());
    bytes = withEntry(bytes, "_xmlsignatures/sig1.xml",
        "<?xml version=\"1.0\"?><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>");
    bytes = withEntry(bytes, "_xmlsignatures/_rels/origin.sigs.rels",
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
        "2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships/digital-signature/signature\" Target=\"sig1.xml\"/>"
        "</Relationships>");
    bytes = patched(bytes, "_rels/.rels", "</Relationships>",
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships/digital-signature/origin\" Target=\"_xmlsignatures/origin.sigs\"/>"
        "</Relationships>");
    return patched(bytes, "[Content_Types].xml", "</Types>",
        "<Default Extension=\"sigs\" ContentType=\"application/vnd.openxmlformats-package."
        "digital-signature-origin\"/><Override PartName=\"/_xmlsignatures/sig1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.digital-signature-xmlsignature+xml\""
        "/></Types>");
}

QByteArray signedOds(const QByteArray& ods)
{
    // An .ods signature is one file under META-INF plus its line in the manifest. Both are added
    // so that the save has to remove both: a manifest that still names the file would point at
    // nothing.
    const QByteArray bytes = withEntry(ods, "META-INF/documentsignatures.xml",
        "<?xml version=\"1.0\"?><document-signatures xmlns=\"urn:oasis:names:tc:opendocument:"
        "xmlns:digitalsignature:1.0\"/>");
    return patched(bytes, "META-INF/manifest.xml", "</manifest:manifest>",
        " <manifest:file-entry manifest:full-path=\"META-INF/documentsignatures.xml\" "
        "manifest:media-type=\"\"/>\n</manifest:manifest>");
}

// The element children of the first element of that local name, as text.
QStringList childrenOf(const QByteArray& xml, const QString& list)
{
    // Returns each child whole, from its opening "<" to the end of its closing tag, with its own
    // children inside. The position in the result is the index by which .xlsx styles refer to
    // fonts, fills and formats.
    QXmlStreamReader reader(xml);
    QStringList children;
    // While no list is open listDepth is negative. Inside an element depth is at least 1, so
    // neither of the comparisons with listDepth can match then.
    int depth = 0, listDepth = -1;
    qsizetype from = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The offset counts characters, not bytes, which is why the XML is decoded to a QString
        // before it is cut: after the first Polish letter in UTF-8 a byte position would lie
        // further on.
        const qsizetype end = qsizetype(reader.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // A direct child starts one level below the list. Its "<" is searched backwards from
            // the end of the tag just read; XML allows no bare "<" inside an attribute value, so
            // the nearest one opens this very tag.
            if (listDepth < 0 && reader.name() == list)
                listDepth = depth;
            else if (depth == listDepth + 1)
                from = QString::fromUtf8(xml).lastIndexOf(u'<', end - 1);
        } else if (token == QXmlStreamReader::EndElement) {
            // Checked before depth goes down, so depth is still that of the element being closed.
            // Elements deeper than a direct child fail the comparison and stay part of their
            // parent's text.
            if (depth == listDepth + 1)
                children << QString::fromUtf8(xml).mid(from, end - from);
            if (depth == listDepth)
                listDepth = -2;
            --depth;
        }
    }
    return children;
}

// The value of an attribute in a tag's text.
QString attributeIn(const QString& tag, const QString& name)
{
    // The word boundary keeps a short name from matching the tail of a longer one: asked for "s",
    // the pattern passes over an attribute such as "styles". A missing attribute gives an empty
    // string, which toInt() turns into 0.
    const QRegularExpression value(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(name));
    return value.match(tag).captured(1);
}

// What a cell of the kit's .xlsx sheet looks like: whether its font is bold, its fill.
struct XlsxLook
{
    // The fill is the "rgb" value as the styles write it, alpha digits first, as in "FFE2EFDA". It
    // is empty for a fill without such a value.
    bool bold = false;
    QString fill;
};

XlsxLook lookOf(const QByteArray& worksheet, const QByteArray& styles, const QString& cell)
{
    // Follows the references of the format: the cell's "s" picks an entry of cellXfs, whose fontId
    // and fillId pick the font and the fill. The closing quote after the address keeps "A1" from
    // matching "A10". A cell without "s" has format 0, which is also the format's default.
    const QRegularExpression tag(QStringLiteral("<c r=\"%1\"[^>]*>").arg(cell));
    const int format = attributeIn(tag.match(QString::fromUtf8(worksheet)).captured(), "s").toInt();
    const QString xf = childrenOf(styles, "cellXfs").value(format);
    const QString font = childrenOf(styles, "fonts").value(attributeIn(xf, "fontId").toInt());
    const QString fill = childrenOf(styles, "fills").value(attributeIn(xf, "fillId").toInt());
    // The element name may carry a namespace prefix, since the styles of different programs are
    // read here, so both "<b/>" and a prefixed form count as bold.
    return { font.contains(QRegularExpression("<(\\w+:)?b/>")), attributeIn(fill, "rgb") };
}

// The kit's worksheet part in a copy saved from openpyxl.xlsx.
const QString KitPart = "xl/worksheets/sheet2.xml";

} // namespace

// Qt Test runs a slot named with "_data" first and then its partner once for each row that was
// added. A failed QCOMPARE or QVERIFY returns from the function it stands in, so the checks after
// it in that row are not run; the setup checks therefore stand before what relies on them.
class TestWorkbookWriter : public QObject
{
    Q_OBJECT
private slots:
    void addsTheSheet_data()
    {
        // changedParts lists the parts that may differ after the save, the new ones included. It
        // is an exact list: a part touched without need fails the test as much as one left out.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("changedParts");
        // The sheet's cell formats go into the styles, its frozen header row into .ods's view
        // settings.
        const QStringList xlsx { "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
            "[Content_Types].xml", "xl/worksheets/sheet3.xml", "xl/styles.xml" };
        // An .ods holds its sheets together in content.xml, so unlike .xlsx there is no worksheet
        // part of its own in the list.
        QTest::newRow("LibreOffice .ods")
            << "libreoffice.ods" << QStringList { "content.xml", "meta.xml", "settings.xml" };
        // LibreOffice's docProps/app.xml does not list the sheets; Excel's does.
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx" << xlsx;
        QTest::newRow("Excel .xlsx") << "excel.xlsx" << xlsx + QStringList { "docProps/app.xml" };
    }
    void addsTheSheet()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, changedParts);
        const QByteArray original = workbookFixture(file);
        const QByteArray saved = withSheet(original, "Punkty", 0, Points);

        // The sheets that were there read as before; the new one holds the cells given.
        const QList<Workbook> before = allSheets(original);
        const QList<Workbook> after = allSheets(saved);
        // The new sheet has to come last. The comparisons below rely on it, since they match old
        // sheets by index and take the new one from the end.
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
        // Walks the parts of the saved archive, so a new part counts as changed, its old value
        // being empty. A part that was lost does not show up here; the comparison of the order
        // further down finds it.
        for (auto part = afterParts.begin(); part != afterParts.end(); ++part) {
            if (beforeParts.value(part.key()) != part.value())
                changed << part.key();
        }
        // A QHash gives its entries in no fixed order, so both lists are sorted before they are
        // compared.
        changed.sort();
        changedParts.sort();
        QCOMPARE(changed, changedParts);
        QList<QString> beforeOrder, afterOrder;
        for (const ZipEntry& entry : unzipEntries(original))
            beforeOrder << entry.name;
        for (const ZipEntry& entry : unzipEntries(saved))
            afterOrder << entry.name;
        // The old entries must form the beginning of the new archive, so additions can stand only
        // after them, and an entry that was dropped or moved breaks the match.
        QCOMPARE(afterOrder.mid(0, beforeOrder.size()), beforeOrder);
    }

    // An .ods keeps its "mimetype" first and stored, as the format asks.
    void odsMimetypeStaysFirst()
    {
        const QByteArray saved = withSheet(workbookFixture("libreoffice.ods"), "Punkty", 0, Points);
        // Offset 0 means the entry's local header opens the file, which lets a program tell the
        // type of an .ods from fixed positions in its first bytes.
        QCOMPARE(localHeaderOf(saved, "mimetype"), 0);
        // In a zip local header bytes 8 and 9 hold the compression method, and 0 is stored. The
        // length is given to QByteArray because a plain C string would end at its first zero byte.
        QCOMPARE(saved.mid(8, 2), QByteArray("\0\0", 2)); // stored
        // The fixed part of the header is 30 bytes long and the entry's name follows it directly.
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
        // The first save uses the row's spelling and the second asks for "Punkty". With "PUNKTY"
        // in place the second save must still find that sheet rather than add another beside it.
        const QByteArray once = withSheet(original, firstName, 0, Points);
        // Fewer rows and columns than Points, so any cell left over from the first save would show
        // in the comparison.
        const Cells fewer { { text("Razem") }, { number("7") } };
        const QByteArray twice = withSheet(once, "Punkty", 0, fewer);
        // Both kinds of fixture start with two sheets, so the kit's sheet is at index 2 after
        // either save.
        const Workbook read = readWorkbook(twice, 2);
        // The list must end with firstName: a replaced sheet keeps the spelling it already had,
        // not the one asked for in the second save.
        QCOMPARE(read.sheetNames, readWorkbook(original).sheetNames + QStringList { firstName });
        QCOMPARE(read.table.rows, fewer);
        QCOMPARE(readWorkbook(twice).table.rows, readWorkbook(original).table.rows);
    }

    // A sheet of a damaged .xlsx that points at a relationship or a part that is not there stays
    // as it was: the new sheet takes neither that relationship's id nor that part's name.
    void keepsWhatADamagedSheetPointsAt_data()
    {
        // Both rows add a third sheet "Stary" that leads nowhere, each broken at another step:
        // from the sheet to its relationship, or from the relationship to its part.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray excel = workbookFixture("excel.xlsx");
        const QByteArray workbook = partsOf(excel).value("xl/workbook.xml");
        const QByteArray relationships = partsOf(excel).value("xl/_rels/workbook.xml.rels");
        const QByteArray lastSheet = "<sheet name=\"Notatki\" sheetId=\"2\" r:id=\"rId2\"/>";
        // QByteArray::replace() does nothing when the text is not found, and the rows below would
        // then test an undamaged workbook. This check stops the test before that.
        QVERIFY(workbook.contains(lastSheet));
        // "rId5" stands in the workbook but in no relationship. A writer that looked for a free id
        // in the relationships alone could take it, and "Stary" would then show the points.
        QTest::newRow("no relationship of its id") << withEntry(excel, "xl/workbook.xml",
            QByteArray(workbook).replace(
                lastSheet, lastSheet + "<sheet name=\"Stary\" sheetId=\"3\" r:id=\"rId5\"/>"));
        // Here the relationship exists but sheet3.xml is not in the archive. That is the very name
        // addsTheSheet() expects for a new sheet, so judging by the archive's entries alone would
        // make it look free.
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
        // The sheet has to be unreadable before the save, or the test would prove nothing. QFAIL
        // returns from the test, so the code below is reached only with the message of the error
        // in `before`.
        try {
            readWorkbook(bytes, 2);
            QFAIL("the damaged sheet reads");
        } catch (const Error& error) {
            before = error.message();
        }
        const QByteArray saved = withSheet(bytes, "Punkty", 0, Points);
        // "Stary" keeps index 2 and the new sheet comes after it at index 3.
        QCOMPARE(readWorkbook(saved, 3).table.rows, Points);
        // The same message as before shows that the sheet is still broken in the same way. Another
        // message would mean that the save had altered what it points at.
        try {
            readWorkbook(saved, 2);
            QFAIL("the damaged sheet reads the new sheet's cells");
        } catch (const Error& error) {
            QCOMPARE(error.message(), before);
        }
    }

    // The parts that describe the workbook say how many sheets it has, and .xlsx which: saved,
    // they say so of the sheets it has now, and every other byte of them stays.
    void keepsTheSheetsListed_data()
    {
        // `before` and `after` are the full bytes of the part, so a row fails on any stray change.
        // Both are empty where the workbook has no such part and must not be given one.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        const QByteArray excel = workbookFixture("excel.xlsx");
        const QByteArray app = partsOf(excel).value("docProps/app.xml");
        // Three places change for one added sheet: the count in its group goes from 2 to 3, the
        // size of the titles' vector from 2 to 3, and the title follows the last sheet. The vector
        // of the groups also has size 2 but stays, which is why the pattern names baseType
        // "lpstr".
        const QByteArray excelAfter
            = QByteArray(app)
                  .replace("<vt:i4>2</vt:i4>", "<vt:i4>3</vt:i4>")
                  .replace("<vt:vector size=\"2\" baseType=\"lpstr\">",
                      "<vt:vector size=\"3\" baseType=\"lpstr\">")
                  .replace("<vt:lpstr>Notatki</vt:lpstr>",
                      "<vt:lpstr>Notatki</vt:lpstr><vt:lpstr>Punkty</vt:lpstr>");
        QVERIFY(excelAfter != app);
        QTest::newRow("Excel .xlsx") << excel << "docProps/app.xml" << app << excelAfter;

        // A Polish Excel names the groups in Polish; the named ranges come after the sheets.
        const QByteArray polish = QByteArray(app)
                                      .replace("<vt:vector size=\"2\" baseType=\"variant\">",
                                          "<vt:vector size=\"4\" baseType=\"variant\">")
                                      .replace("Worksheets", "Arkusze")
                                      .replace("</vt:variant></vt:vector>",
                                          "</vt:variant><vt:variant><vt:lpstr>Nazwane zakresy"
                                          "</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4>"
                                          "</vt:variant></vt:vector>")
                                      .replace("<vt:lpstr>Notatki</vt:lpstr>",
                                          "<vt:lpstr>Notatki</vt:lpstr><vt:lpstr>'Klasa 5b'!"
                                          "Obszar_wydruku</vt:lpstr>")
                                      .replace("<vt:vector size=\"2\" baseType=\"lpstr\">",
                                          "<vt:vector size=\"3\" baseType=\"lpstr\">");
        // "Punkty" goes in between the last sheet and the named range, so the titles grow from 3
        // to 4 while the first group's count goes from 2 to 3. Put at the very end, it would be
        // counted as a named range.
        const QByteArray polishAfter
            = QByteArray(polish)
                  .replace("<vt:lpstr>Arkusze</vt:lpstr></vt:variant><vt:variant><vt:i4>2</vt:i4>",
                      "<vt:lpstr>Arkusze</vt:lpstr></vt:variant><vt:variant><vt:i4>3</vt:i4>")
                  .replace("<vt:vector size=\"3\" baseType=\"lpstr\">",
                      "<vt:vector size=\"4\" baseType=\"lpstr\">")
                  .replace("<vt:lpstr>Notatki</vt:lpstr>",
                      "<vt:lpstr>Notatki</vt:lpstr><vt:lpstr>Punkty</vt:lpstr>");
        // The second group must keep its count of 1. This makes sure the expected bytes were built
        // that way, and that the replacement above hit the sheets' count alone.
        QVERIFY(
            polishAfter.contains("Nazwane zakresy</vt:lpstr></vt:variant><vt:variant><vt:i4>1"));
        QTest::newRow("Polish Excel .xlsx, named ranges") << withEntry(excel, "docProps/app.xml",
            polish) << "docProps/app.xml" << polish << polishAfter;

        // A sheet "Punkty" saved while app.xml was not kept: now listed.
        const QByteArray stale
            = withEntry(withSheet(excel, "Punkty", 0, Points), "docProps/app.xml", app);
        // The save replaces a sheet here, so the workbook has three sheets before and after, while
        // the list names two. Adding a title just when a sheet is added would leave the list
        // short; it has to follow the sheets the workbook really has.
        QTest::newRow("Excel .xlsx, \"Punkty\" not listed")
            << stale << "docProps/app.xml" << app << excelAfter;

        const QByteArray lo
            = partsOf(workbookFixture("libreoffice.xlsx")).value("docProps/app.xml");
        // Without this a fixture lacking app.xml would compare empty with empty, and the row would
        // pass without testing anything.
        QVERIFY(!lo.isEmpty());
        QTest::newRow("LibreOffice .xlsx: no list")
            << workbookFixture("libreoffice.xlsx") << "docProps/app.xml" << lo << lo;
        QTest::newRow("Excel .xlsx without app.xml")
            << withoutEntry(excel, "docProps/app.xml") << "docProps/app.xml" << QByteArray()
            << QByteArray();
        // Groups that do not count out the titles cannot be told apart.
        const QByteArray miscounted
            = QByteArray(app).replace("<vt:i4>2</vt:i4>", "<vt:i4>1</vt:i4>");
        // The group claims 1 title where the vector holds 2, so it is unknown which titles are
        // sheets. The part must come through unchanged rather than be mended by a guess.
        QTest::newRow("Excel .xlsx, titles not counted out") << withEntry(excel, "docProps/app.xml",
            miscounted) << "docProps/app.xml" << miscounted << miscounted;

        // A count past any list (the sum of the counts would overflow) is no list either.
        const QByteArray huge
            = QByteArray(polish).replace("<vt:i4>2</vt:i4>", "<vt:i4>9223372036854775807</vt:i4>");
        // The named ranges' count has to be 1 still, since the overflow needs it:
        // 9223372036854775807 is the largest signed 64-bit number, and adding 1 goes past it.
        QVERIFY(huge.contains("<vt:i4>1</vt:i4>"));
        QTest::newRow("Polish Excel .xlsx, a count past any list")
            << withEntry(excel, "docProps/app.xml", huge) << "docProps/app.xml" << huge << huge;

        // A title is plain text; one with markup in it is no list this writer understands.
        const QByteArray marked = QByteArray(app).replace(
            "<vt:lpstr>Notatki</vt:lpstr>", "<vt:lpstr>Notatki<x/></vt:lpstr>");
        QTest::newRow("Excel .xlsx, markup in a title") << withEntry(excel, "docProps/app.xml",
            marked) << "docProps/app.xml" << marked << marked;

        const QByteArray ods = workbookFixture("libreoffice.ods");
        const QByteArray meta = partsOf(ods).value("meta.xml");
        // LibreOffice counts the cells that hold something: Points has 20.
        const QByteArray counts = "meta:table-count=\"2\" meta:cell-count=\"36\"";
        // The fixture must hold these two attributes in this order and with these numbers, because
        // each expected result below is made by replacing this text.
        QVERIFY(meta.contains(counts));
        // The rows of Points hold 5, 5, 3, 5 and 2 cells that are not empty, 20 in all, so 36
        // becomes 56.
        QTest::newRow("LibreOffice .ods")
            << ods << "meta.xml" << meta
            << QByteArray(meta).replace(counts, "meta:table-count=\"3\" meta:cell-count=\"56\"");
        // The cells of the sheet replaced are counted out, those written in.
        QTest::newRow("LibreOffice .ods, \"Punkty\" not counted")
            << withEntry(withSheet(ods, "Punkty", 0, Points), "meta.xml", meta) << "meta.xml"
            << meta
            << QByteArray(meta).replace(counts, "meta:table-count=\"3\" meta:cell-count=\"36\"");
        // A sheet of that name made in the spreadsheet: its repeated cells count once each.
        const QByteArray content = partsOf(ods).value("content.xml");
        // Two repeated rows of three repeated cells make 6 cells out of a single cell element,
        // which gives the 42 of ownMeta: 36 + 6. As this sheet is not replaced, nothing is taken
        // off, and the save adds the 20 cells of Points to reach 62.
        const QByteArray ownSheet
            = "<table:table table:name=\"Punkty\"><table:table-column "
              "table:number-columns-repeated=\"3\"/><table:table-row "
              "table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"float\" "
              "office:value=\"1\" table:number-columns-repeated=\"3\"><text:p>1</text:p>"
              "</table:table-cell></table:table-row></table:table></office:spreadsheet>";
        QVERIFY(content.contains("</office:spreadsheet>"));
        const QByteArray ownMeta
            = QByteArray(meta).replace(counts, "meta:table-count=\"3\" meta:cell-count=\"42\"");
        // It stays; the kit's sheet is added beside it as "Punkty (2)".
        QTest::newRow("LibreOffice .ods, its own \"Punkty\"")
            << withEntry(withEntry(ods, "content.xml",
                             QByteArray(content).replace("</office:spreadsheet>", ownSheet)),
                   "meta.xml", ownMeta)
            << "meta.xml" << ownMeta
            << QByteArray(meta).replace(counts, "meta:table-count=\"4\" meta:cell-count=\"62\"");
        // A cell count past any workbook is left as it is; the table count is still made true.
        const QByteArray hugeMeta = QByteArray(meta).replace(
            counts, "meta:table-count=\"2\" meta:cell-count=\"9223372036854775807\"");
        // Adding 20 to the largest signed 64-bit number would overflow. The two counts are handled
        // apart, so the unusable one does not keep the other from being corrected.
        QTest::newRow("LibreOffice .ods, a cell count past any workbook")
            << withEntry(ods, "meta.xml", hugeMeta) << "meta.xml" << hugeMeta
            << QByteArray(hugeMeta).replace("meta:table-count=\"2\"", "meta:table-count=\"3\"");
        QTest::newRow(".ods without meta.xml")
            << withoutEntry(ods, "meta.xml") << "meta.xml" << QByteArray() << QByteArray();
    }
    void keepsTheSheetsListed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, part);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // Makes sure the workbook of the row really holds the part the row describes, before the
        // save is judged by it.
        QCOMPARE(partsOf(bytes).value(part), before);
        const QByteArray once = withSheet(bytes, "Punkty", 0, Points);
        QCOMPARE(partsOf(once).value(part), after);
        // value() gives an empty array both for an empty part and for none, so contains() is
        // needed to show that a missing part was not created.
        QCOMPARE(partsOf(once).contains(part), !after.isEmpty());
        // Saved again, the sheet is replaced: the part stays as it is.
        const QByteArray twice = withSheet(once, "punkty", 0, Points);
        // The second save writes the same points into the same sheet under another spelling, so
        // neither the number of sheets nor the number of cells may move. A count raised on each
        // save would show here.
        QCOMPARE(partsOf(twice).value(part), after);
    }

    // Office's packages name their parts without regard to case: a relationship that spells a
    // part otherwise than the archive is that part, which is then replaced, not written beside.
    void replacesPartsSpelledOtherwise()
    {
        const QByteArray excel = workbookFixture("excel.xlsx");
        const QByteArray rels = partsOf(excel).value("_rels/.rels");
        QVERIFY(rels.contains("Target=\"xl/workbook.xml\""));
        // Only the relationship is respelled; the archive's entry keeps its name. The writer thus
        // has to find "xl/workbook.xml" by way of "XL/Workbook.xml".
        const QByteArray bytes = withEntry(excel, "_rels/.rels",
            QByteArray(rels).replace("Target=\"xl/workbook.xml\"", "Target=\"XL/Workbook.xml\""));
        const QByteArray saved = withSheet(bytes, "Punkty", 0, Points);
        QCOMPARE(readWorkbook(saved).sheetNames,
            readWorkbook(excel).sheetNames + QStringList { "Punkty" });
        QStringList names;
        for (const ZipEntry& entry : unzipEntries(saved))
            names << entry.name;
        // The filter matches parts of names without case, so it also finds the workbook's .rels.
        // Two names are expected; a workbook written beside the old one would make three.
        QCOMPARE(names.filter("workbook.xml", Qt::CaseInsensitive),
            QStringList({ "xl/workbook.xml", "xl/_rels/workbook.xml.rels" }));
    }

    // What a save does beside what the teacher made: only the kit's own sheet is replaced; any
    // other sheet of that name stays and the kit's takes a free name.
    void savesBesideTheTeachersWork_data()
    {
        // `scored` is the index of the sheet the points are for and `asked` the name wanted.
        // `name` is the sheet that must receive them, and the three flags are what planSheet() has
        // to report.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("scored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<bool>("structureProtected");
        QTest::addColumn<bool>("signatureDropped");
        QTest::addColumn<QString>("asked");

        // Keeps the rows short: the flags for protection and signature are false and the name
        // asked is "Punkty" unless a row says otherwise.
        const auto row = [](const char* name, const QByteArray& bytes, int scored,
                             const QString& sheet, bool replaces, bool protect = false,
                             bool signature = false, const QString& asked = "Punkty") {
            QTest::newRow(name) << bytes << scored << sheet << replaces << protect << signature
                                << asked;
        };
        row("openpyxl: the relationships' prefix declared on each <sheet>",
            workbookFixture("openpyxl.xlsx"), 0, "Punkty", false);
        row("Excel", workbookFixture("excel.xlsx"), 0, "Punkty", false);
        // A URI outside the package, after the workbook in the package's list, is no part:
        // the sheet goes into the workbook the reader reads.
        row(".xlsx: an external target of the workbook's kind",
            patched(workbookFixture("excel.xlsx"), "_rels/.rels", "</Relationships>",
                "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/officeDocument\" "
                "Target=\"https://szkola.example/klasa.xlsx\" TargetMode=\"External\"/>"
                "</Relationships>"),
            0, "Punkty", false);
        row(".xlsx: the teacher's own \"Punkty\" with a formula, a table, a comment",
            workbookFixture("openpyxl-punkty.xlsx"), 0, "Punkty (2)", false);
        row(".ods: the teacher's own \"Punkty\"", workbookFixture("libreoffice-punkty.ods"), 0,
            "Punkty (2)", false);
        row("a chart sheet named \"Punkty\"", workbookFixture("openpyxl-wykres.xlsx"), 0,
            "Punkty (2)", false);
        row(".xlsx: a hidden sheet first", workbookFixture("openpyxl-ukryty.xlsx"), 1, "Punkty",
            false);
        row(".ods: a hidden sheet first", workbookFixture("libreoffice-ukryty.ods"), 1, "Punkty",
            false);

        const QByteArray xlsx = kitSaved("openpyxl.xlsx");
        // This fixture has its own "Punkty", so the kit's sheet is saved as "Punkty (2)" at index
        // 2. Rows that make that sheet unfit for replacing therefore expect "Punkty (3)".
        const QByteArray ods = kitSaved("libreoffice-punkty.ods");
        row(".xlsx: the kit's own sheet", xlsx, 0, "Punkty", true);
        // Asked for "Punkty", the writer must find its sheet under the numbered name. If it looked
        // at the exact name alone, each save would add one more sheet.
        row(".ods: the kit's own sheet", ods, 0, "Punkty (2)", true);
        row(".xlsx: asked in another case", xlsx, 0, "Punkty", true, false, false, "PUNKTY");
        // The kit's sheet is normally replaced, but not while it is the one being scored: writing
        // would wipe out the cells the points belong to.
        row(".xlsx: the kit's sheet is the one scored", xlsx, 1, "Punkty (2)", false);
        row(".ods: the kit's sheet is the one scored", ods, 2, "Punkty (3)", false);
        // A hidden sheet is left alone and the points go to a new one; replaced in place, they
        // would land where the teacher does not see them.
        row(".xlsx: the kit's sheet hidden",
            patched(xlsx, "xl/workbook.xml", "name=\"Punkty\"", "name=\"Punkty\" state=\"hidden\""),
            0, "Punkty (2)", false);
        // In .ods a sheet is hidden through its table style, not by an attribute of its own as in
        // .xlsx, so the patch gives the tag a style name.
        row(".ods: the kit's sheet hidden",
            patched(kitSaved("libreoffice-ukryty.ods"), "content.xml",
                "<table:table table:name=\"Punkty\">",
                "<table:table table:name=\"Punkty\" table:style-name=\"ta1\">"),
            1, "Punkty (2)", false);
        // The cell's value stays 0.336, so its reading does not change. The formula alone must be
        // enough to make the sheet the teacher's.
        row(".xlsx: a formula in the kit's sheet",
            patched(xlsx, KitPart, "<v>0.336</v>", "<f>0.3+0.036</f><v>0.336</v>"), 0, "Punkty (2)",
            false);
        // A table takes a reference in the worksheet, a relationship and a part of its own. The
        // prefix "r" is declared on the tablePart element itself, so the patch does not depend on
        // what the worksheet declares.
        row(".xlsx: a table on the kit's sheet",
            withEntry(withEntry(patched(xlsx, KitPart, "</sheetData>",
                                    "</sheetData><tableParts count=\"1\"><tablePart r:id=\"rId1\" "
                                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                                    "2006/relationships\"/></tableParts>"),
                          "xl/worksheets/_rels/sheet2.xml.rels",
                          "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                          "openxmlformats.org/package/2006/relationships\"><Relationship "
                          "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                          "2006/relationships/table\" Target=\"../tables/table1.xml\"/>"
                          "</Relationships>"),
                "xl/tables/table1.xml",
                "<?xml version=\"1.0\"?><table xmlns=\"http://schemas.openxmlformats.org/"
                "spreadsheetml/2006/main\" id=\"1\" name=\"T\" displayName=\"T\" ref=\"A1:B2\">"
                "<tableColumns count=\"2\"><tableColumn id=\"1\" name=\"a\"/><tableColumn "
                "id=\"2\" name=\"b\"/></tableColumns></table>"),
            0, "Punkty (2)", false);
        // The relationship is enough to keep the sheet: no comments1.xml is added to the archive.
        // Compare the printer settings in dropsTheReplacedSheetsCalcChain(), a relationship that
        // does not stand in the way of replacing.
        row(".xlsx: a comment on the kit's sheet",
            withEntry(xlsx, "xl/worksheets/_rels/sheet2.xml.rels",
                "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                "openxmlformats.org/officeDocument/2006/relationships/comments\" "
                "Target=\"../comments1.xml\"/></Relationships>"),
            0, "Punkty (2)", false);
        row(".ods: a formula in the kit's sheet",
            patched(ods, "content.xml", "office:value=\"0.336\"",
                "table:formula=\"of:=0.3+0.036\" office:value=\"0.336\""),
            0, "Punkty (3)", false);
        // The annotation has a paragraph of its own inside the cell, beside the one with the
        // value.
        row(".ods: a comment on the kit's sheet",
            patched(ods, "content.xml", "<text:p>0.336</text:p>",
                "<office:annotation><text:p>sprawdzić</text:p></office:annotation>"
                "<text:p>0.336</text:p>"),
            0, "Punkty (3)", false);
        // Protection is reported but does not stop anything: the sheet is still added under the
        // name asked for.
        row(".xlsx: the structure protected", workbookFixture("openpyxl-chroniony.xlsx"), 0,
            "Punkty", false, true);
        row(".ods: the structure protected", workbookFixture("libreoffice-chroniony.ods"), 0,
            "Punkty", false, true);
        row(".xlsx: signed", signedXlsx(workbookFixture("excel.xlsx")), 0, "Punkty", false, false,
            true);
        // The signature is put on after the kit's sheet was saved, so this save both replaces a
        // sheet and drops a signature.
        row(".xlsx: signed, the kit's sheet replaced", signedXlsx(xlsx), 0, "Punkty", true, false,
            true);
        row(".ods: signed", signedOds(workbookFixture("libreoffice.ods")), 0, "Punkty", false,
            false, true);
    }
    void savesBesideTheTeachersWork()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, scored);
        QFETCH(QString, name);
        QFETCH(bool, replaces);
        QFETCH(bool, structureProtected);
        QFETCH(bool, signatureDropped);
        QFETCH(QString, asked);

        // The plan is taken from the untouched bytes, before the save. The checks after
        // withSheet() then show that the save did what the plan announced.
        const SheetPlan plan = planSheet(bytes, asked, scored);
        QCOMPARE(plan.name, name);
        QCOMPARE(plan.replaces, replaces);
        QCOMPARE(plan.structureProtected, structureProtected);
        QCOMPARE(plan.signatureDropped, signatureDropped);

        const QByteArray saved = withSheet(bytes, asked, scored, Points);
        QCOMPARE(malformedParts(bytes, saved), QStringList());
        const QStringList before = readWorkbook(bytes, scored).sheetNames;
        const QStringList after = readWorkbook(saved, scored).sheetNames;
        QCOMPARE(after, replaces ? before : before + QStringList { name });
        // A replaced sheet keeps its place among the others and an added one is last, so its index
        // is looked up by name to serve both cases.
        const int written = int(after.indexOf(name));
        for (int index = 0; index < before.size(); ++index) {
            // readingOf() is used instead of the cells because one of the workbooks has a chart
            // sheet, which cannot be read. Its error message is then what must stay the same.
            if (index != written)
                QCOMPARE(readingOf(saved, index), readingOf(bytes, index));
        }
        QCOMPARE(readWorkbook(saved, written).table.rows, Points);

        // Nothing of a signature is left that would show as broken.
        for (const ZipEntry& entry : unzipEntries(saved)) {
            QVERIFY2(!entry.name.contains("signature", Qt::CaseInsensitive)
                    && !entry.name.startsWith("_xmlsignatures"),
                qPrintable(entry.name));
            // Looks for references that outlived the parts they name: "_xmlsignatures" would
            // remain in .xlsx relationships or content types, "signatures.xml" in the manifest of
            // an .ods.
            QVERIFY2(
                !entry.data.contains("_xmlsignatures") && !entry.data.contains("signatures.xml"),
                qPrintable(entry.name));
        }

        // Saved again, the sheet the kit wrote is its own: replaced, under the same name.
        const SheetPlan again = planSheet(saved, "Punkty", scored);
        // The plan asks for "Punkty" even where the sheet became "Punkty (2)", so this also proves
        // that the kit knows its sheet by something other than the name asked for.
        QCOMPARE(again.name, name);
        QVERIFY(again.replaces);
        const Cells fewer { { text("Razem") }, { number("7") } };
        const QByteArray twice = withSheet(saved, "Punkty", scored, fewer);
        QCOMPARE(malformedParts(saved, twice), QStringList());
        QCOMPARE(readWorkbook(twice, written).table.rows, fewer);
        QCOMPARE(readWorkbook(twice, scored).sheetNames, after);
    }

    // The calculation chain of a replaced sheet: its entries go (Excel repairs a file whose
    // chain names cells without formulas), the others stay; a chain left empty goes whole.
    void dropsTheReplacedSheetsCalcChain_data()
    {
        QTest::addColumn<QByteArray>("chain");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray head = "<?xml version=\"1.0\"?><calcChain xmlns=\"http://schemas."
                                "openxmlformats.org/spreadsheetml/2006/main\">";
        // An entry without "i" belongs to the sheet of the entry before it. So B1 goes with A1,
        // both of sheet 2, and E2 follows D2 of sheet 1 and stays. Going by the written "i" alone
        // would leave B1 behind.
        QTest::newRow("entries of both sheets")
            << head
                + "<c r=\"C2\" i=\"1\"/><c r=\"A1\" i=\"2\"/><c r=\"B1\"/><c r=\"D2\" i=\"1\"/>"
                  "<c r=\"E2\"/></calcChain>"
            << head + "<c r=\"C2\" i=\"1\"/><c r=\"D2\" i=\"1\"/><c r=\"E2\"/></calcChain>";
        // With nothing left, `kept` is empty, which the test reads as: no part, no relationship
        // and no content type.
        QTest::newRow("entries of the kit's sheet only")
            << head + "<c r=\"A1\" i=\"2\"/><c r=\"B1\"/></calcChain>" << QByteArray();
    }
    void dropsTheReplacedSheetsCalcChain()
    {
        QFETCH(QByteArray, chain);
        QFETCH(QByteArray, kept);
        // The chain is entered in the three places a package needs: the part, the workbook's
        // relationship to it and its content type. Removing just the part would leave the other
        // two pointing at nothing.
        QByteArray bytes = withEntry(kitSaved("openpyxl.xlsx"), "xl/calcChain.xml", chain);
        bytes = patched(bytes, "xl/_rels/workbook.xml.rels", "</Relationships>",
            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/calcChain\" Target=\"calcChain.xml\"/></Relationships>");
        bytes = patched(bytes, "[Content_Types].xml", "</Types>",
            "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd."
            "openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>");
        // Printer settings come with ordinary printing and are not a teacher's content, so the
        // sheet must still count as replaceable, as the check of the plan below confirms before
        // the save.
        bytes = withEntry(bytes, "xl/worksheets/_rels/sheet2.xml.rels",
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
            "openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
            "Target=\"../printerSettings/printerSettings1.bin\"/></Relationships>");
        bytes = withEntry(bytes, "xl/printerSettings/printerSettings1.bin", "printer");
        QVERIFY(planSheet(bytes, "Punkty", 0).replaces);

        const QByteArray saved = withSheet(bytes, "Punkty", 0, Points);
        QCOMPARE(malformedParts(bytes, saved), QStringList());
        const QHash<QString, QByteArray> parts = partsOf(saved);
        QCOMPARE(parts.value("xl/calcChain.xml"), kept);
        // Each of these holds both ways: when entries remain, the part, its relationship and its
        // content type must all stay, and when none do, all three must go.
        QCOMPARE(parts.contains("xl/calcChain.xml"), !kept.isEmpty());
        QCOMPARE(parts.value("xl/_rels/workbook.xml.rels").contains("calcChain"), !kept.isEmpty());
        QCOMPARE(parts.value("[Content_Types].xml").contains("calcChain"), !kept.isEmpty());
        // The old sheet's own relationships and the part only it used go with it.
        QVERIFY(!parts.contains("xl/worksheets/_rels/sheet2.xml.rels"));
        QVERIFY(!parts.contains("xl/printerSettings/printerSettings1.bin"));
        QCOMPARE(readWorkbook(saved, 1).table.rows, Points);
    }

    // The sheet a mark refers to, as each format writes a reference; a reference to more than
    // one sheet, or to none, marks nothing.
    void readsTheMarksReference_data()
    {
        // An empty `sheet` means that the reference marks nothing. Both formats are tested through
        // one table, with `format` choosing the reader.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("sheet");
        QTest::newRow(".xlsx, quoted") << "xlsx"
                                       << "'Punkty (2)'!$A$1"
                                       << "Punkty (2)";
        QTest::newRow(".xlsx, as LibreOffice writes it") << "xlsx"
                                                         << "Punkty!$A$1"
                                                         << "Punkty";
        // Inside a quoted name a quote is written twice, so the pairs around A read as single
        // quotes and only the outer ones end the name.
        QTest::newRow(".xlsx, a quote in the name") << "xlsx"
                                                    << "'Klasa ''A'''!$A$1:$B$2"
                                                    << "Klasa 'A'";
        QTest::newRow(".xlsx, two sheets") << "xlsx"
                                           << "Punkty!$A$1,Klasa!$A$1"
                                           << "";
        QTest::newRow(".xlsx, no sheet") << "xlsx"
                                         << "$A$1"
                                         << "";
        // The text does name one sheet, but inside a function call. A plain reference is required,
        // so a search for the part before "!" would be too generous.
        QTest::newRow(".xlsx, a formula") << "xlsx"
                                          << "SUM(Punkty!$A$1)"
                                          << "";
        QTest::newRow(".ods, quoted") << "ods"
                                      << "$'Punkty (2)'.$A$1"
                                      << "Punkty (2)";
        QTest::newRow(".ods, as LibreOffice writes it") << "ods"
                                                        << "$Punkty.$A$1"
                                                        << "Punkty";
        // The second address starts with a bare dot, which means the sheet of the first, so this
        // range stays on one sheet. The next row names another sheet there and marks nothing.
        QTest::newRow(".ods, a range") << "ods"
                                       << "$Punkty.$A$1:.$B$2"
                                       << "Punkty";
        QTest::newRow(".ods, a range over two sheets") << "ods"
                                                       << "$Punkty.$A$1:$Klasa.$B$2"
                                                       << "";
        QTest::newRow(".ods, no sheet") << "ods"
                                        << "$A$1"
                                        << "";
    }
    void readsTheMarksReference()
    {
        QFETCH(QString, format);
        QFETCH(QString, reference);
        QFETCH(QString, sheet);
        const QString read
            = format == "xlsx" ? sheetOfXlsxReference(reference) : sheetOfOdsReference(reference);
        QCOMPARE(read, sheet);
        // What the kit writes reads back as its sheet.
        const QString written = format == "xlsx"
            ? sheetOfXlsxReference(xlsxReference("Klasa 'A' (2)"))
            : sheetOfOdsReference(odsReference("Klasa 'A' (2)"));
        QCOMPARE(written, QString("Klasa 'A' (2)"));
    }

    // The kit's sheet whose part another sheet shows as well (a damaged workbook) is not
    // replaced: the other sheet would change with it.
    void keepsAPartAnotherSheetShows()
    {
        const QByteArray once = kitSaved("openpyxl.xlsx");
        const QString workbook = QString::fromUtf8(partsOf(once).value("xl/workbook.xml"));
        // The pattern stays inside the tag, as it cannot pass a ">", and captures all up to the
        // id's value. Just the id is exchanged, and "Punkty" then leads to rId1, the relationship
        // of another sheet.
        const QRegularExpression kitSheet(QStringLiteral("(name=\"Punkty\"[^>]*r:id=\")[^\"]*"));
        QVERIFY(workbook.contains(kitSheet));
        const QByteArray shared = withEntry(once, "xl/workbook.xml",
            QString(workbook).replace(kitSheet, QStringLiteral("\\1rId1")).toUtf8());
        const QList<Workbook> before = allSheets(shared);
        // The name and the contents still look like the kit's sheet, so only the sharing of the
        // part can make the plan choose a new name.
        QCOMPARE(planSheet(shared, "Punkty", 0).name, QStringLiteral("Punkty (2)"));
        const QByteArray twice = withSheet(shared, "Punkty", 0, Points);
        const QList<Workbook> after = allSheets(twice);
        QCOMPARE(
            after.first().sheetNames, before.first().sheetNames + QStringList { "Punkty (2)" });
        // The sheet called "Punkty" is compared too: it shows the shared part and must go on
        // showing it unchanged.
        for (int index = 0; index < before.size(); ++index)
            QCOMPARE(after[index].table.rows, before[index].table.rows);
    }

    // The kit's sheet as a teacher would format it: a bold header, frozen; columns wide enough
    // for their headers; the points columns filled. The workbook's own styles keep their
    // numbers, and a second save of the same points changes no byte.
    void formatsThePointsSheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("LibreOffice .ods") << "libreoffice.ods";
        QTest::newRow("LibreOffice .xlsx") << "libreoffice.xlsx";
        QTest::newRow("Excel .xlsx") << "excel.xlsx";
        QTest::newRow("openpyxl .xlsx") << "openpyxl.xlsx";
    }
    void formatsThePointsSheet()
    {
        QFETCH(QString, file);
        const QByteArray original = workbookFixture(file);
        // The columns count from 0, so 3 and 4 are D and E: "Reakcja prosta pkt" and "Razem".
        const SheetFormat format { { 3, 4 } };
        const QByteArray once = withSheet(original, "Punkty", 0, Points, format);
        const QByteArray twice = withSheet(once, "Punkty", 0, Points, format);
        // Formats must be found again, not added again: a save that appended its styles each time
        // would make the styles part grow here.
        QCOMPARE(partsOf(twice), partsOf(once));
        // The number of sheets in the original is the index of the sheet added behind them.
        QCOMPARE(
            readWorkbook(once, int(readWorkbook(original).sheetNames.size())).table.rows, Points);
        const QHash<QString, QByteArray> before = partsOf(original), after = partsOf(once);

        if (file.endsWith(".ods")) {
            const QString content = QString::fromUtf8(after.value("content.xml"));
            const QString sheet
                = content.mid(content.indexOf("<table:table table:name=\"Punkty\""));
            const QString firstRow = sheet.mid(0, sheet.indexOf("</table:table-row>"));
            // The header has five cells: three plain and the two points columns. The closing quote
            // is part of the search, so "KamtNaglowek" does not also count "KamtNaglowekPunkty".
            QCOMPARE(firstRow.count("table:style-name=\"KamtNaglowek\""), 3);
            QCOMPARE(firstRow.count("table:style-name=\"KamtNaglowekPunkty\""), 2);
            QVERIFY(content.contains(QRegularExpression(
                "style:name=\"KamtNaglowek\" style:family=\"table-cell\"><style:text-properties "
                "fo:font-weight=\"bold\"")));
            QVERIFY(
                content.contains("style:name=\"KamtPunkty\" style:family=\"table-cell\">"
                                 "<style:table-cell-properties fo:background-color=\"#e2efda\"/>"));
            // The text is cut at the entry of "Punkty", so settings of sheets listed before it
            // cannot satisfy the checks by accident.
            const QString settings = QString::fromUtf8(after.value("settings.xml"));
            const QString entry = settings.mid(
                settings.indexOf("<config:config-item-map-entry config:name=\"Punkty\">"));
            QVERIFY(entry.contains("<config:config-item config:name=\"VerticalSplitMode\" "
                                   "config:type=\"short\">2</config:config-item>"));
            QVERIFY(entry.contains("<config:config-item config:name=\"VerticalSplitPosition\" "
                                   "config:type=\"int\">1</config:config-item>"));
            return;
        }
        // The name of the new worksheet differs between fixtures, so it is found as the worksheet
        // part the original did not have.
        QString worksheetPart;
        for (auto part = after.begin(); part != after.end(); ++part) {
            if (part.key().contains("worksheets/sheet") && !before.contains(part.key()))
                worksheetPart = part.key();
        }
        const QByteArray worksheet = after.value(worksheetPart);
        // One row is frozen, so the part that scrolls starts at A2.
        QVERIFY(
            worksheet.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
                               "state=\"frozen\"/>"));
        const QByteArray styles = after.value("xl/styles.xml");
        // Cells refer to these lists by position, so an entry put in front or in the middle would
        // change how the teacher's own sheets look. The old children must come first and
        // unchanged; new ones may only follow.
        for (const QString list : { "fonts", "fills", "cellXfs" })
            QCOMPARE(childrenOf(styles, list)
                         .mid(0, childrenOf(before.value("xl/styles.xml"), list).size()),
                childrenOf(before.value("xl/styles.xml"), list));
        // These cells cover the combinations: A1 is header only, D1 header and points column, E2
        // points column only, B2 neither. In .xlsx the colour e2efda is written with its alpha
        // digits in front.
        QCOMPARE(lookOf(worksheet, styles, "A1").bold, true);
        QCOMPARE(lookOf(worksheet, styles, "A1").fill, QString());
        QCOMPARE(lookOf(worksheet, styles, "D1").bold, true);
        QCOMPARE(lookOf(worksheet, styles, "D1").fill, "FFE2EFDA");
        QCOMPARE(lookOf(worksheet, styles, "E2").bold, false);
        QCOMPARE(lookOf(worksheet, styles, "E2").fill, "FFE2EFDA");
        QCOMPARE(lookOf(worksheet, styles, "B2").fill, QString());
        // "Reakcja prosta pkt" is 18 characters.
        const QRegularExpression column("<col min=\"4\" max=\"4\" width=\"([0-9.]+)\"");
        // Columns count from 1 here, so "4" is D, the column with the longest header. A pattern
        // that is not found gives 0 and fails as well.
        QVERIFY(column.match(QString::fromUtf8(worksheet)).captured(1).toDouble() >= 18);
    }

    void refusesWhatIsNoWorkbook_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The messages are compared whole, because each kind of refusal has its own: no zip at
        // all, a zip of something else, or a workbook without a place for the sheet.
        QTest::newRow("text") << QByteArray("Wiek;Krzyżowy\r\n")
                              << "plik nie jest skoroszytem .ods ani .xlsx (nie jest archiwum zip)";
        QTest::newRow("zip of something else") << zipEntries({ { "notatki.txt", "klasa" } })
                                               << "plik nie jest skoroszytem .ods ani .xlsx";
        // The replacement is well-formed XML, so the refusal comes from the missing sheets and not
        // from a parsing error. The same holds for the workbook.xml of the next row.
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
        // The sheet would go into the first list of the text while the reader reads the one
        // under <workbook>.
        const QString sheets = QStringLiteral(
            "<sheets><sheet name=\"Klasa 5b\" sheetId=\"1\" r:id=\"rId1\"/></sheets>");
        // The frame takes the lists of sheets at "%1", so the rows below differ only in where a
        // list stands and how many there are.
        const QString workbook = QStringLiteral(
            "<?xml version=\"1.0\"?><workbook "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "%1</workbook>");
        const QString misplaced = QStringLiteral(
            "nie można dopisać arkusza do skoroszytu .xlsx: spis arkuszy w xl/workbook.xml nie "
            "jest taki, jaki pisze Office (drugi spis lub spis nie na swoim miejscu)");
        // The list inside bookViews comes first in the text and the proper one follows it, which
        // makes a search by text and a reading by structure disagree.
        QTest::newRow(".xlsx with a list of sheets inside another element")
            << withEntry(workbookFixture("excel.xlsx"), "xl/workbook.xml",
                   workbook.arg("<bookViews>" + sheets + "</bookViews>" + sheets).toUtf8())
            << misplaced;
        QTest::newRow(".xlsx with two lists of sheets") << withEntry(workbookFixture("excel.xlsx"),
            "xl/workbook.xml", workbook.arg(sheets + sheets).toUtf8())
                                                        << misplaced;
    }
    void refusesWhatIsNoWorkbook()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            // The error is expected here. Should the save succeed, QFAIL ends the test as failed;
            // without it a row that throws nothing would pass.
            withSheet(bytes, "Punkty", 0, Points);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), message);
        }
    }
};

// The tests need no application object, so this main function creates none. The .moc file has to
// be included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestWorkbookWriter)
#include "tst_workbookwriter.moc"
