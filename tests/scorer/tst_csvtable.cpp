/*
 * Checks that CSV text survives reading and writing, and that malformed text is refused with the
 * right line number. Most tests are driven by tables: a function ending in _data fills the rows,
 * and the test of the same name runs once for each of them. readCsv turns text into records, the
 * line each one starts on and the line end it had; writeCsv must turn these back into the same
 * characters. readCsvHead is held against the full reader, both on good text and on text that
 * readCsv refuses. The tests share no state, so their order does not matter.
 */
#include "CsvTable.h"
#include "CsvTexts.h"
#include "core/Error.h"

#include <QTest>

using Records = QList<QStringList>;

class TestCsvTable : public QObject
{
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<Records>("records");
        // Counted from 1 in lines of the text, not in records, so a quoted line break moves the
        // later numbers on.
        QTest::addColumn<QList<int>>("firstLines");
        // One entry per record; a last record that stops at the end of the text has an empty one.
        QTest::addColumn<QStringList>("lineEnds");

        const QChar semicolon = u';';
        const QChar comma = u',';
        QTest::newRow("semicolons, CR LF") << "a;b\r\n1;2\r\n"
                                           << semicolon << Records { { "a", "b" }, { "1", "2" } }
                                           << QList<int> { 1, 2 } << QStringList { "\r\n", "\r\n" };
        QTest::newRow("commas, LF, no final line end")
            << "a,b\n1,2" << comma << Records { { "a", "b" }, { "1", "2" } } << QList<int> { 1, 2 }
            << QStringList { "\n", "" };
        QTest::newRow("CR alone ends a record")
            << "a\rb\r" << comma << Records { { "a" }, { "b" } } << QList<int> { 1, 2 }
            << QStringList { "\r", "\r" };
        QTest::newRow("mixed line ends, each kept")
            << "a\r\nb\nc\rd" << comma << Records { { "a" }, { "b" }, { "c" }, { "d" } }
            << QList<int> { 1, 2, 3, 4 } << QStringList { "\r\n", "\n", "\r", "" };
        QTest::newRow("the other separator is text")
            << "a,b;c" << semicolon << Records { { "a,b", "c" } } << QList<int> { 1 }
            << QStringList { "" };
        QTest::newRow("separator and line breaks in quotes")
            << "\"x;y\";\"1\r\n2\"\r\nz;w\r\n"
            << semicolon << Records { { "x;y", "1\r\n2" }, { "z", "w" } } << QList<int> { 1, 3 }
            << QStringList { "\r\n", "\r\n" };
        // In the second field the outer two of the four quotes enclose it and the inner two stand
        // for one quote.
        QTest::newRow("doubled quotes")
            << "\"say \"\"hi\"\"\",\"\"\"\"" << comma << Records { { "say \"hi\"", "\"" } }
            << QList<int> { 1 } << QStringList { "" };
        // Two separators make three fields. The quoted empty field reads as empty text too, yet
        // its quotes must come back when the table is written.
        QTest::newRow("empty fields")
            << ";;\n\"\";x" << semicolon << Records { { "", "", "" }, { "", "x" } }
            << QList<int> { 1, 2 } << QStringList { "\n", "" };
        // The final LF ends the record of b and does not open a fourth, empty one.
        QTest::newRow("blank line is a record of one empty field")
            << "a\n\nb\n"
            << comma << Records { { "a" }, { "" }, { "b" } } << QList<int> { 1, 2, 3 }
            << QStringList { "\n", "\n", "\n" };
        QTest::newRow("blanks belong to the field")
            << " a ; b " << semicolon << Records { { " a ", " b " } } << QList<int> { 1 }
            << QStringList { "" };
        // Unlike a blank line, an empty text gives no record at all.
        QTest::newRow("empty text has no records")
            << "" << comma << Records {} << QList<int> {} << QStringList {};
    }
    void reads()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(Records, records);
        QFETCH(QList<int>, firstLines);
        QFETCH(QStringList, lineEnds);

        const CsvTable table = readCsv(text, separator);
        QCOMPARE(textsOf(table), records);
        QCOMPARE(table.firstLines, firstLines);
        QCOMPARE(table.lineEnds, lineEnds);
        // The writer gives back the very text.
        QCOMPARE(writeCsv(table, separator), text);
        // The counts run from none to one more than there are records; asking for too many must
        // give just those that exist.
        for (int count = 0; count <= records.size() + 1; ++count) {
            CsvTable head;
            head.records = readCsvHead(text, separator, count);
            QCOMPARE(textsOf(head), records.mid(0, count));
        }
    }

    // The head of a text is read up to the first record the reader refuses.
    void headEndsBeforeARefusedRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("head");
        // The open quote swallows the rest of the text. The field c before it is not handed out as
        // a partial record.
        QTest::newRow("quote never closed") << "a;b\r\nc;\"d\r\n" << Records { { "a", "b" } };
        QTest::newRow("quote inside a field") << "a;b\nc;x\"y\nz\n" << Records { { "a", "b" } };
        QTest::newRow("in the first record") << "a\"b;c\nd;e\n" << Records {};
    }
    void headEndsBeforeARefusedRecord()
    {
        QFETCH(QString, text);
        QFETCH(Records, head);
        CsvTable table;
        // Ten is more than any row holds, so it is the refused record that ends the head, not the
        // count.
        table.records = readCsvHead(text, u';', 10);
        QCOMPARE(textsOf(table), head);
        QVERIFY_THROWS_EXCEPTION(Error, readCsv(text, u';'));
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote inside an unquoted field")
            << "a;b\nx;Jan \"Kuba\"\n"
            << "linia 2: cudzysłów w polu, które nie jest ujęte w cudzysłowy";
        // A blank belongs to its field, so the field has already begun unquoted when the quote
        // comes.
        QTest::newRow("blank before an opening quote")
            << "a; \"b\""
            << "linia 1: cudzysłów w polu, które nie jest ujęte w cudzysłowy";
        QTest::newRow("text after a closing quote")
            << "a;b\n\"x\"y;z"
            << "linia 2: po zamykającym cudzysłowie pole musi się skończyć";
        QTest::newRow("quote never closed, counted from its line")
            << "a;b\n\"x;\n\n"
            << "linia 4: cudzysłów otwarty w linii 2 nie jest zamknięty";
        QTest::newRow("later lines counted past a quoted line break")
            << "\"a\nb\";c\nd;e\""
            << "linia 3: cudzysłów w polu, które nie jest ujęte w cudzysłowy";
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            readCsv(text, u';');
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), message);
        }
    }

    // A row is blank when nothing is in any of its cells; a blank in quotes is nothing too, a
    // zero or a dash is something.
    void tellsBlankRecords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("blank");
        QTest::newRow("an empty line") << "" << true;
        QTest::newRow("empty cells") << ";;;" << true;
        QTest::newRow("blanks and a tab") << " ; \t;\" \"" << true;
        QTest::newRow("a zero") << ";0;" << false;
        QTest::newRow("a dash") << "-;;" << false;
    }
    void tellsBlankRecords()
    {
        QFETCH(QString, line);
        QFETCH(bool, blank);
        // The line end and the second record make even an empty line a record; an empty text alone
        // would leave no first record to take.
        const CsvTable table = readCsv(line + QStringLiteral("\r\nx\r\n"), u';');
        QCOMPARE(isBlankRecord(table.records.first()), blank);
    }

    void writerQuotesWhatNeedsIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Nowak" << false << "Nowak";
        // The field's flag alone brings the quotes, though nothing in the text needs them.
        QTest::newRow("kept quoted") << "Nowak" << true << "\"Nowak\"";
        QTest::newRow("separator") << "a;b" << false << "\"a;b\"";
        // The writer is given a semicolon here, so a comma is plain text.
        QTest::newRow("other separator") << "0,5" << false << "0,5";
        // The one quote is doubled and then enclosed, which makes four.
        QTest::newRow("quote") << "\"" << false << "\"\"\"\"";
        QTest::newRow("LF") << "a\nb" << false << "\"a\nb\"";
        QTest::newRow("CR") << "a\rb" << false << "\"a\rb\"";
    }
    void writerQuotesWhatNeedsIt()
    {
        QFETCH(QString, field);
        QFETCH(bool, quoted);
        QFETCH(QString, written);
        CsvTable table;
        table.records << CsvRecord { { field, quoted } };
        QCOMPARE(writeCsv(table, u';'), written);
        QCOMPARE(textsOf(readCsv(written, u';')), Records { { field } });
    }

    // A text edited by hand may end its lines in different ways; each record keeps its own.
    void mixedLineEndsAreKept()
    {
        // The ends are CR LF, LF, CR and CR LF; the LF between 3 and 4 is quoted and belongs to
        // the field.
        const QString text = QStringLiteral("a;1\r\nb;2\nc;\"3\n4\"\rd;5\r\n");
        QCOMPARE(writeCsv(readCsv(text, u';'), u';'), text);
    }

    // A table built without line ends has its records ended by CR LF, the last one not.
    void recordsWithoutLineEndsEndInCrLf()
    {
        CsvTable table;
        table.records << CsvRecord { { "a", false } } << CsvRecord { { "b", false } };
        QCOMPARE(writeCsv(table, u';'), QStringLiteral("a\r\nb"));
    }
};

QTEST_APPLESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
