/*
 * Checks four groups of string helpers against tables of inputs and expected results. Relationship
 * targets are resolved against the folder of their source part, and relationship lists are parsed
 * into ids, targets and kinds or refused with an exact message. Text is escaped for XML, and new
 * content is put into an element at a span found by elementSpans. The last test runs
 * withKitFormats on a small styles part and checks the indexes and counts it hands back. QtTest
 * pairs each test with the function of the same name ending in _data and runs it once per row.
 */
#include "PackageRelationships.h"
#include "XlsxCellFormats.h"
#include "XmlEdit.h"
#include "XmlText.h"
#include "core/Error.h"

#include <QTest>

// The pieces the workbook's reader and writers share: where a relationship leads, how a text is
// written into XML, and how something is put last inside an element.
class TestWorkbookParts : public QObject
{
    Q_OBJECT
private slots:
    void resolvesTargets_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::newRow("relative to its source") << "xl/"
                                                << "worksheets/sheet1.xml"
                                                << "xl/worksheets/sheet1.xml";
        QTest::newRow("absolute in the package") << "xl/"
                                                 << "/xl/styles.xml"
                                                 << "xl/styles.xml";
        QTest::newRow("up a folder") << "xl/worksheets/"
                                     << "../drawings/drawing1.xml"
                                     << "xl/drawings/drawing1.xml";
        // From "xl/" the first ".." leaves the root and the second has nothing left to remove, so
        // it is dropped and "docProps/app.xml" remains. A resolver that kept it would name a part
        // no package can hold.
        QTest::newRow("up past the root stays at the root") << "xl/"
                                                            << "../../docProps/app.xml"
                                                            << "docProps/app.xml";
        QTest::newRow("dots and doubled slashes") << ""
                                                  << "./xl//./workbook.xml"
                                                  << "xl/workbook.xml";
    }
    void resolvesTargets()
    {
        QFETCH(QString, folder);
        QFETCH(QString, target);
        QFETCH(QString, part);
        QCOMPARE(resolvePart(folder, target), part);
    }

    void namesRelationshipParts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relationships");
        // An empty part name stands for the package itself. The name is built as folder, "_rels/",
        // file name, ".rels", and with both folder and file name empty that gives "_rels/.rels".
        QTest::newRow("the package") << ""
                                     << ""
                                     << "_rels/.rels";
        QTest::newRow("the workbook") << "xl/workbook.xml"
                                      << "xl/"
                                      << "xl/_rels/workbook.xml.rels";
        QTest::newRow("a part at the root") << "book.xml"
                                            << ""
                                            << "_rels/book.xml.rels";
    }
    void namesRelationshipParts()
    {
        QFETCH(QString, part);
        QFETCH(QString, folder);
        QFETCH(QString, relationships);
        QCOMPARE(folderOf(part), folder);
        QCOMPARE(relationshipsPartOf(part), relationships);
    }

    // An external target is a URI outside the package: never a part, even one whose name it
    // spells; its id is still taken.
    void readsRelationships()
    {
        // rId2 repeats the target of rId1, so only its TargetMode tells the two apart. rId3 writes
        // the mode in lower case, and it must count as external all the same.
        const QByteArray text
            = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
              "package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
              "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
              "2006/relationships/hyperlink\" Target=\"worksheets/sheet1.xml\" "
              "TargetMode=\"External\"/>"
              "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
              "2006/relationships/externalLinkPath\" Target=\"file:///C:/klasa.xlsx\" "
              "TargetMode=\"external\"/></Relationships>";
        const QList<PackageRelationship> read
            = relationshipsIn(text, QStringLiteral("xl/_rels/workbook.xml.rels"));
        // The size is compared first because a failed QCOMPARE leaves the function, which keeps
        // the indexes below within the list.
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[0].id, "rId1");
        QCOMPARE(read[0].target, "xl/worksheets/sheet1.xml");
        QVERIFY(!read[0].external);
        QVERIFY(read[0].isKind(u"worksheet"));
        // "worksheet" ends in "sheet", so a kind matched by the mere ending of the type would pass
        // here. The whole last segment has to be equal.
        QVERIFY(!read[0].isKind(u"sheet"));
        for (const PackageRelationship& external : read.mid(1)) {
            QVERIFY(external.external);
            QCOMPARE(external.target, QString());
        }
        QCOMPARE(read[2].id, "rId3");
    }

    void refusesDamagedRelationships_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // The text breaks off inside a tag after 15 + 13 = 28 characters, and the message gives
        // that position.
        QTest::newRow("not XML") << QByteArray("<Relationships><Relationship")
                                 << "skoroszyt jest uszkodzony: część „xl/_rels/workbook.xml.rels” "
                                    "nie jest poprawnym XML (wiersz 1, znak 28)";
        QTest::newRow("not a list of relationships")
            << QByteArray("<Types/>")
            << "skoroszyt jest uszkodzony: część „xl/_rels/workbook.xml.rels” nie zawiera "
               "oczekiwanego elementu <Relationships>";
    }
    void refusesDamagedRelationships()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            relationshipsIn(text, QStringLiteral("xl/_rels/workbook.xml.rels"));
            // Reached when nothing was thrown; it fails the test and returns. Without it a damaged
            // part that was read would pass unnoticed.
            QFAIL("a damaged part was read");
        } catch (const Error& error) {
            QCOMPARE(error.message(), message);
        }
    }

    void escapesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("xml");
        QTest::newRow("markup") << "<a & \"b\">"
                                << "&lt;a &amp; &quot;b&quot;&gt;";
        // XML parsers turn a literal CR LF into a single LF on reading, so the carriage return has
        // to be written as a reference to survive. The line feed can stay as it is.
        QTest::newRow("a carriage return") << "a\r\nb"
                                           << "a&#13;\nb";
        QTest::newRow("Polish letters as they are") << "Łódź – żółw"
                                                    << "Łódź – żółw";
    }
    void escapesText()
    {
        QFETCH(QString, text);
        QFETCH(QString, xml);
        QCOMPARE(xmlEscaped(text), xml);
    }

    // Put last inside the first element of that name, written empty or in full; every other
    // character stays.
    void appendsInsideAnElement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("before its end tag") << "<r><list><a/></list><list/></r>"
                                            << "<r><list><a/><b/></list><list/></r>";
        // Opening an empty element drops just its slash: the blank before it stays, and the new
        // end tag repeats the prefix, giving "<x:list n='1' ><b/></x:list>".
        QTest::newRow("written empty, with a prefix and attributes")
            << "<r xmlns:x=\"u\"><x:list n='1' /></r>"
            << "<r xmlns:x=\"u\"><x:list n='1' ><b/></x:list></r>";
        QTest::newRow("written empty, nothing else") << "<x:list xmlns:x=\"u\"/>"
                                                     << "<x:list xmlns:x=\"u\"><b/></x:list>";
        QTest::newRow("an end tag with blanks") << "<list>\n  <a/>\n</list >"
                                                << "<list>\n  <a/>\n<b/></list >";
    }
    void appendsInsideAnElement()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        bool ok = false;
        // name() is the local name without its prefix, so the predicate finds both "list" and
        // "x:list". The row with two lists expects the first one in document order to be changed.
        const QList<ElementSpan> spans = elementSpans(
            text, [](const QXmlStreamReader& xml) { return xml.name() == u"list"; }, &ok);
        QVERIFY(ok);
        // first() needs a list that is not empty, so every row of the table has to hold at least
        // one matching element.
        QCOMPARE(withContentAppended(text, spans.first(), QStringLiteral("<b/>")), expected);
    }

    // The kit's cell formats come after the workbook's own; a default font that is bold already
    // is not given a second <b/>; a styles part without borders gets none.
    void addsCellFormatsAfterHers_data()
    {
        // A header of -1 marks a row where no formats are expected at all; the test then stops
        // early and the other numbers of that row go unread.
        QTest::addColumn<QString>("fonts");
        QTest::addColumn<QString>("borders");
        QTest::addColumn<int>("fontCount");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("pointsHeader");
        // The workbook's own format keeps index 0, then come header 1, points 2 and pointsHeader
        // 3. A second, bold font is added beside the regular one, so the font count becomes 2.
        QTest::newRow("a regular default font") << "<font><sz val=\"11\"/></font>"
                                                << "<border/>" << 2 << 1 << 3;
        // Bold already, the points columns' header needs no format of its own.
        QTest::newRow("a bold default font") << "<font><b val=\"1\"/><sz val=\"11\"/></font>"
                                             << "<border/>" << 1 << 1 << 2;
        QTest::newRow("no border") << "<font/>"
                                   << "" << 1 << -1 << -1;
    }
    void addsCellFormatsAfterHers()
    {
        QFETCH(QString, fonts);
        QFETCH(QString, borders);
        QFETCH(int, fontCount);
        QFETCH(int, header);
        QFETCH(int, pointsHeader);
        const QString styles
            = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<fonts count=\"1\">"
            + fonts + "</fonts><fills count=\"2\"><fill/><fill/></fills><borders>" + borders
            + "</borders><cellXfs count=\"1\"><xf numFmtId=\"0\"/></cellXfs></styleSheet>";
        const std::optional<XlsxCellFormats> formats = withKitFormats(styles);
        QCOMPARE(formats.has_value(), header >= 0);
        if (!formats)
            return;
        QCOMPARE(formats->header, header);
        QCOMPARE(formats->points, 2);
        QCOMPARE(formats->pointsHeader, pointsHeader);
        // The original fonts must directly follow the new count. Formats refer to fonts by
        // position, so anything put before them would change the look of existing cells.
        QVERIFY(
            formats->styles.contains(QString("<fonts count=\"%1\">%2").arg(fontCount).arg(fonts)));
        QVERIFY(formats->styles.contains("<fills count=\"3\"><fill/><fill/><fill>"));
        // pointsHeader is the highest index in use, so the count is one more: 4 with a regular
        // default font, 3 with a bold one, where pointsHeader and points are the same format.
        QVERIFY(formats->styles.contains(
            QString("<cellXfs count=\"%1\"><xf numFmtId=\"0\"/><xf ").arg(pointsHeader + 1)));
        // Both spellings of a bold mark are counted, and together there may be one. The blank in
        // "<b " keeps "<border/>" and "<borders>" out of the count.
        QCOMPARE(formats->styles.count("<b/>") + formats->styles.count("<b "), 1);
        // Applying the formats to their own result must change nothing, so a workbook written
        // repeatedly does not gather duplicates.
        QCOMPARE(withKitFormats(formats->styles)->styles, formats->styles);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestWorkbookParts)
#include "tst_workbookparts.moc"
