#include "Error.h"
#include "NormScorer.h"
#include "NormTable.h"
#include "SheetScorer.h"

#include <QCoreApplication>
#include <QTest>
#include <clocale>
#include <cmath>
#include <string>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QByteArray lines(std::initializer_list<const char*> list, const char* lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const char* line : list)
        bytes += QByteArray(line) + lineEnd;
    return bytes;
}

} // namespace

class TestSheetScorer : public QObject
{
    Q_OBJECT
private slots:
    void sheets_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("refusals");

        QTest::newRow("semicolons, decimal comma, CR LF")
            << lines({ "Nazwisko;Wiek;Reakcja prosta;Krzyżowy", "Nowak;12;0,25;96",
                   "Kowal;14;0,19;125", "Lis;17;0,30;117,5" })
            << lines({ "Nazwisko;Wiek;Reakcja prosta;Reakcja prosta pkt;Krzyżowy;Krzyżowy pkt",
                   "Nowak;12;0,25;4;96;5", "Kowal;14;0,19;5;125;1", "Lis;17;0,30;1;117,5;0" })
            << QStringList {};
        QTest::newRow("commas, decimal point, LF")
            << lines({ "Name,Wiek,Podzielność uwagi,Orientacja - postrzeganie", "A,11,80.5,33",
                         "B,15,35,84.0" },
                   "\n")
            << lines({ "Name,Wiek,Podzielność uwagi,Podzielność uwagi pkt,Orientacja - "
                       "postrzeganie,Orientacja - postrzeganie pkt",
                         "A,11,80.5,6,33,1", "B,15,35,1,84.0,5" },
                   "\n")
            << QStringList {};
        QTest::newRow("commas, quoted decimal comma")
            << lines({ "Wiek,Reakcja złożona", "13,\"0,36\"" }, "\n")
            << lines({ "Wiek,Reakcja złożona,Reakcja złożona pkt", "13,\"0,36\",5" }, "\n")
            << QStringList {};
        QTest::newRow("semicolons with a comma in a header name")
            << lines({ "Nazwisko, imię;Wiek;Krzyżowy", "Nowak, Jan;12;96" })
            << lines({ "Nazwisko, imię;Wiek;Krzyżowy;Krzyżowy pkt", "Nowak, Jan;12;96;5" })
            << QStringList {};
        QTest::newRow("commas with a quoted semicolon in a header name")
            << lines({ "\"Nazwisko; imię\",Wiek,Krzyżowy", "\"Nowak; Jan\",12,96" }, "\n")
            << lines({ "\"Nazwisko; imię\",Wiek,Krzyżowy,Krzyżowy pkt", "\"Nowak; Jan\",12,96,5" },
                   "\n")
            << QStringList {};
        QTest::newRow("BOM kept, no final line end")
            << Bom + "Wiek;Piórkowski\r\n16;56" << Bom + "Wiek;Piórkowski;Piórkowski pkt\r\n16;56;5"
            << QStringList {};
        QTest::newRow("Windows-1250 stays Windows-1250")
            << QByteArray("Imi\xea;Wiek;Krzy\xbfowy\r\n\xa3ucja;13, 14 i 15 lat;74\r\n")
            << QByteArray("Imi\xea;Wiek;Krzy\xbfowy;Krzy\xbfowy pkt\r\n"
                          "\xa3ucja;13, 14 i 15 lat;74;5\r\n")
            << QStringList {};
        QTest::newRow("quoted separator and line break pass through")
            << lines({ "\"Nazwisko; imię\";Wiek;Krzyżowy", "\"Nowak;", "Jan\";12;\"96\"",
                   "\"Lis \"\"Rudy\"\"\";12;97" })
            << lines({ "\"Nazwisko; imię\";Wiek;Krzyżowy;Krzyżowy pkt", "\"Nowak;",
                   "Jan\";12;\"96\";5", "\"Lis \"\"Rudy\"\"\";12;97;5" })
            << QStringList {};
        QTest::newRow("headers in any case, without Polish letters")
            << lines({ "KLASA;wiek;REAKCJA ZLOZONA;podzielnosc  uwagi", "6b;16;0,25;98" })
            << lines({ "KLASA;wiek;REAKCJA ZLOZONA;REAKCJA ZLOZONA pkt;podzielnosc  uwagi;"
                       "podzielnosc  uwagi pkt",
                   "6b;16;0,25;5;98;5" })
            << QStringList {};
        QTest::newRow("dash of autocorrection, blanks of a spreadsheet cell")
            << lines({ "Wiek;Orientacja – postrzeganie", "16;\t86\u00a0" })
            << lines({ "Wiek;Orientacja – postrzeganie;Orientacja – postrzeganie pkt",
                   "16;\t86\u00a0;5" })
            << QStringList {};
        QTest::newRow("age group captions, any case")
            << lines({ "Wiek;Piórkowski", "12 lat i młodsi;76", "13, 14 I 15 LAT;76",
                   "16 lat i starsi;76", "16 lat i starsi ;87,5" })
            << lines({ "Wiek;Piórkowski;Piórkowski pkt", "12 lat i młodsi;76;5",
                   "13, 14 I 15 LAT;76;3", "16 lat i starsi;76;3", "16 lat i starsi ;87,5;0" })
            << QStringList {};
        QTest::newRow("empty cells score nothing")
            << lines({ "Wiek;Reakcja prosta;Krzyżowy", "12;;96", "14; ;", ";;" })
            << lines({ "Wiek;Reakcja prosta;Reakcja prosta pkt;Krzyżowy;Krzyżowy pkt", "12;;;96;5",
                   "14; ;;;", ";;;;" })
            << QStringList {};
        QTest::newRow("short rows filled, long rows kept, blank lines kept")
            << lines({ "Wiek;Krzyżowy;Uwagi", "12;96", "", "12;96;x;extra" })
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt;Uwagi", "12;96;5;", "", "12;96;5;x;extra" })
            << QStringList {};
        QTest::newRow("refused cells")
            << lines(
                   { "Wiek;Reakcja prosta;Krzyżowy", "12;287;abc", "12;0.25;1 000", "12;0,2,5;96" })
            << lines({ "Wiek;Reakcja prosta;Reakcja prosta pkt;Krzyżowy;Krzyżowy pkt",
                   "12;287;;abc;", "12;0.25;4;1 000;", "12;0,2,5;;96;5" })
            << QStringList {
                   "wiersz 2, kolumna \"Reakcja prosta\": \"287\" to chyba milisekundy; czas "
                   "reakcji wpisz w sekundach (0,287)",
                   "wiersz 2, kolumna \"Krzyżowy\": \"abc\" nie jest liczbą",
                   "wiersz 3, kolumna \"Krzyżowy\": \"1 000\" nie jest liczbą",
                   "wiersz 4, kolumna \"Reakcja prosta\": \"0,2,5\" nie jest liczbą",
               };
        QTest::newRow("reaction in seconds beyond 100 that is not whole is scored")
            << lines({ "Wiek,Reakcja prosta", "12,100.5", "12,99" }, "\n")
            << lines({ "Wiek,Reakcja prosta,Reakcja prosta pkt", "12,100.5,0", "12,99,0" }, "\n")
            << QStringList {};
        QTest::newRow("unknown and missing age")
            << lines({ "Wiek;Krzyżowy", "dorosły;96", "0;96", "14,5;96", ";96", "x;" })
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt", "dorosły;96;", "0;96;", "14,5;96;", ";96;",
                   "x;;" })
            << QStringList {
                   "wiersz 2, kolumna \"Wiek\": \"dorosły\" nie jest wiekiem w latach (1 do "
                   "120) ani grupą wiekową (\"12 lat i młodsi\", \"13, 14 i 15 lat\", \"16 lat i "
                   "starsi\"); wyniki tego wiersza nie są liczone",
                   "wiersz 3, kolumna \"Wiek\": \"0\" nie jest wiekiem w latach (1 do 120) ani "
                   "grupą wiekową (\"12 lat i młodsi\", \"13, 14 i 15 lat\", \"16 lat i "
                   "starsi\"); wyniki tego wiersza nie są liczone",
                   "wiersz 4, kolumna \"Wiek\": \"14,5\" nie jest wiekiem w latach (1 do 120) "
                   "ani grupą wiekową (\"12 lat i młodsi\", \"13, 14 i 15 lat\", \"16 lat i "
                   "starsi\"); wyniki tego wiersza nie są liczone",
                   "wiersz 5, kolumna \"Wiek\": brak wieku; wyniki tego wiersza nie są liczone",
               };
        QTest::newRow("rows counted as a spreadsheet shows them")
            << lines({ "Imię;Wiek;Krzyżowy", "\"A", "B\";12;x", "C;12;y" })
            << lines({ "Imię;Wiek;Krzyżowy;Krzyżowy pkt", "\"A", "B\";12;x;", "C;12;y;" })
            << QStringList { "wiersz 2, kolumna \"Krzyżowy\": \"x\" nie jest liczbą",
                   "wiersz 3, kolumna \"Krzyżowy\": \"y\" nie jest liczbą" };
    }
    void sheets()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(QStringList, refusals);
        const ScoredSheet sheet = scoreSheet(input);
        QCOMPARE(sheet.bytes, output);
        QCOMPARE(sheet.refusals, refusals);
    }

    void unscorable_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("no age column")
            << lines({ "Imię;Krzyżowy", "A;96" })
            << "w pierwszym wierszu (nagłówku) nie ma kolumny \"Wiek\" z wiekiem w latach lub "
               "grupą wiekową";
        QTest::newRow("no result column")
            << lines({ "Imię;Wiek;Krzyzowy test", "A;12;96" })
            << "w pierwszym wierszu (nagłówku) nie ma żadnej kolumny wyniku; nazwy kolumn to: "
               "\"Reakcja prosta\", \"Reakcja złożona\", \"Piórkowski\", \"Krzyżowy\", "
               "\"Podzielność uwagi\", \"Orientacja - postrzeganie\"";
        QTest::newRow("a column twice")
            << lines({ "Wiek;Krzyżowy;krzyzowy", "12;96;96" })
            << "kolumna \"krzyzowy\" występuje dwa razy (kolumny 2 i 3)";
        QTest::newRow("scored before")
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt", "12;96;5" })
            << "kolumna \"Krzyżowy pkt\" już jest w arkuszu: ten arkusz był już liczony; usuń "
               "kolumny punktów, by policzyć go ponownie";
        QTest::newRow("quote never closed")
            << lines({ "Wiek;Krzyżowy", "12;\"96" })
            << "linia 3: cudzysłów otwarty w linii 2 nie jest zamknięty";
        QTest::newRow("UTF-16") << QByteArray("\xff\xfeW\0i\0", 6)
                                << "plik zawiera bajty zerowe, więc nie jest tekstem CSV (może to "
                                   "UTF-16?); zapisz arkusz jako CSV w UTF-8";
        QTest::newRow("empty") << QByteArray() << "arkusz jest pusty";
        QTest::newRow("BOM only") << Bom + "\r\n"
                                  << "arkusz jest pusty";
    }
    void unscorable()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        try {
            scoreSheet(input);
            QFAIL("no error");
        } catch (const Error& error) {
            QCOMPARE(error.message(), message);
        }
    }

    // Every threshold of all eighteen norm rows, and the numbers just beside it, scored through
    // a sheet against the calculator's own scoring of the same number.
    void agreesWithTheCalculatorOnEveryThreshold()
    {
        const QStringList tests = testNames();
        const QList<std::pair<int, QStringList>> ages {
            { AgeGroup12, { "12", "7", "12 lat i młodsi" } },
            { AgeGroup14, { "13", "15", "13, 14 i 15 lat" } },
            { AgeGroup16, { "16", "45", "16 lat i starsi" } },
        };
        QByteArray input = "Wiek;" + tests.join(u';').toUtf8() + "\n";
        QList<int> expected; // points of each row, in the order of the rows
        QList<int> testOfRow;
        int row = 0;
        for (const auto& [ageGroup, ageCells] : ages) {
            for (int test = 0; test < tests.size(); ++test) {
                NormScorer probe;
                probe.ScoreResult(ageGroup, test, 0);
                const float step = test < 2 ? 0.01f : 0.5f;
                for (const float threshold : probe.Thresholds()) {
                    for (const float value :
                        { threshold, std::nextafter(threshold, -1e9f),
                            std::nextafter(threshold, 1e9f), threshold - step, threshold + step }) {
                        // Nine significant digits give back the very float; every other row
                        // writes it with a decimal comma.
                        QString text = QString::number(double(value), 'g', 9);
                        if (row % 2)
                            text.replace(u'.', u',');
                        QStringList cells(tests.size() + 1);
                        cells[0] = ageCells[row % ageCells.size()];
                        cells[test + 1] = text;
                        input += cells.join(u';').toUtf8() + "\n";
                        expected << NormScorer().ScoreResult(ageGroup, test, value);
                        testOfRow << test;
                        ++row;
                    }
                }
            }
        }
        QCOMPARE(row, 3 * 6 * 6 * 5);

        const ScoredSheet sheet = scoreSheet(input);
        QCOMPARE(sheet.refusals, QStringList());
        const QList<QByteArray> outputLines = sheet.bytes.split('\n');
        for (int i = 0; i < row; ++i) {
            const QList<QByteArray> cells = outputLines[i + 1].split(';');
            const int pointsColumn = 1 + 2 * testOfRow[i] + 1;
            QCOMPARE(cells.size(), 13);
            QCOMPARE(cells[pointsColumn], QByteArray::number(expected[i]));
        }
    }

    // Numbers are read the same way whatever the process locale says; a QCoreApplication sets
    // it from the environment.
    void scoresTheSameUnderAPolishLocale()
    {
        const QByteArray input
            = lines({ "Wiek;Reakcja prosta;Krzyżowy", "12;0,25;96,5", "12;0.25;96.5", "12;250;" });
        const ScoredSheet expected = scoreSheet(input);
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        const QByteArray previousLanguage = qgetenv("LC_ALL");
        qputenv("LC_ALL", "pl_PL.UTF-8");
        int argc = 1;
        char name[] = "tst_sheetscorer";
        char* argv[] = { name, nullptr };
        ScoredSheet sheet;
        {
            QCoreApplication app(argc, argv);
            if (std::localeconv()->decimal_point != QByteArray(","))
                qInfo("no Polish locale here: scored under the C library's default");
            sheet = scoreSheet(input);
        }
        std::setlocale(LC_ALL, previous.c_str());
        qputenv("LC_ALL", previousLanguage);

        QCOMPARE(sheet.bytes, expected.bytes);
        QCOMPARE(sheet.refusals, expected.refusals);
        QVERIFY(sheet.bytes.contains("12;0,25;4;96,5;5"));
        QVERIFY(sheet.bytes.contains("12;0.25;4;96.5;5"));
        QVERIFY(sheet.refusals.value(0).endsWith(QStringLiteral("(0,25)")));
    }
};

QTEST_APPLESS_MAIN(TestSheetScorer)
#include "tst_sheetscorer.moc"
