#include "Error.h"
#include "PackageRelationships.h"
#include "XmlEdit.h"
#include "XmlText.h"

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
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[0].id, "rId1");
        QCOMPARE(read[0].target, "xl/worksheets/sheet1.xml");
        QVERIFY(!read[0].external);
        QVERIFY(read[0].isKind(u"worksheet"));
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
        const QList<ElementSpan> spans = elementSpans(
            text, [](const QXmlStreamReader& xml) { return xml.name() == u"list"; }, &ok);
        QVERIFY(ok);
        QCOMPARE(withContentAppended(text, spans.first(), QStringLiteral("<b/>")), expected);
    }
};

QTEST_GUILESS_MAIN(TestWorkbookParts)
#include "tst_workbookparts.moc"
