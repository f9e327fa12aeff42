/*
 * Checks the scoring of a sheet held in memory: bytes go into scoreSheet, and the tests compare
 * the bytes, refusals and warnings that come back, or the Error thrown when the sheet cannot be
 * scored at all. The data tables spell out whole sheets, so a change in one separator, quote, line
 * end or message fails a row. Other tests set the scorer against NormScorer around the norm
 * thresholds, check the Polish plural forms used in messages, and score under a Polish locale. The
 * tests share no state; the locale test puts back the process locale it changes.
 */
#include "NormScorer.h"
#include "NormTable.h"
#include "PolishCount.h"
#include "SheetScorer.h"
#include "SheetSource.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QTest>
#include <clocale>
#include <cmath>
#include <string>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// Adds the line end after each entry, the last one included, so a sheet without a final line end
// is written as plain bytes instead. An entry is a line and not a row: a quoted cell with a line
// break spans two entries.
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
    // Each row gives a sheet, the exact bytes expected, and the refusals in the order of the rows
    // and, within a row, of the columns. Points stand directly after their result, so a sheet
    // grows by one column per test scored.
    void sheets_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("refusals");

        // 0 is a score of its own: 117,5 at age 17 gives 0, while an empty or refused cell gets an
        // empty points field.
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
        // Split at the comma, this header would hold "Nazwisko" and " imię;Wiek;Krzyżowy" and no
        // age column, so the semicolon must win.
        QTest::newRow("semicolons with a comma in a header name")
            << lines({ "Nazwisko, imię;Wiek;Krzyżowy", "Nowak, Jan;12;96" })
            << lines({ "Nazwisko, imię;Wiek;Krzyżowy;Krzyżowy pkt", "Nowak, Jan;12;96;5" })
            << QStringList {};
        QTest::newRow("commas with a quoted semicolon in a header name")
            << lines({ "\"Nazwisko; imię\",Wiek,Krzyżowy", "\"Nowak; Jan\",12,96" }, "\n")
            << lines({ "\"Nazwisko; imię\",Wiek,Krzyżowy,Krzyżowy pkt", "\"Nowak; Jan\",12,96,5" },
                   "\n")
            << QStringList {};
        // 56 is the best threshold for "Piórkowski" and still scores 5; 6 takes a better result.
        // The output must not gain a line end that the input lacks.
        QTest::newRow("BOM kept, no final line end")
            << Bom + "Wiek;Piórkowski\r\n16;56" << Bom + "Wiek;Piórkowski;Piórkowski pkt\r\n16;56;5"
            << QStringList {};
        // The byte \xea before a semicolon is not valid UTF-8. The added header must use the
        // sheet's own encoding, with \xbf for ż, or one file would mix two encodings.
        QTest::newRow("Windows-1250 stays Windows-1250")
            << QByteArray("Imi\xea;Wiek;Krzy\xbfowy\r\n\xa3ucja;13, 14 i 15 lat;74\r\n")
            << QByteArray("Imi\xea;Wiek;Krzy\xbfowy;Krzy\xbfowy pkt\r\n"
                          "\xa3ucja;13, 14 i 15 lat;74;5\r\n")
            << QStringList {};
        // The first data row spans two lines. Its quoted "96" is read as 96, and the quotes,
        // doubled ones included, come out as they went in.
        QTest::newRow("quoted separator and line break pass through")
            << lines({ "\"Nazwisko; imię\";Wiek;Krzyżowy", "\"Nowak;", "Jan\";12;\"96\"",
                   "\"Lis \"\"Rudy\"\"\";12;97" })
            << lines({ "\"Nazwisko; imię\";Wiek;Krzyżowy;Krzyżowy pkt", "\"Nowak;",
                   "Jan\";12;\"96\";5", "\"Lis \"\"Rudy\"\"\";12;97;5" })
            << QStringList {};
        // Names match whatever their case, Polish letters or doubled blanks, and the points header
        // repeats the sheet's own spelling instead of the standard name.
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
        // The same 76 scores 5 in the youngest group and 3 in the other two, so the points show
        // that the caption was really used.
        QTest::newRow("age group captions, any case")
            << lines({ "Wiek;Piórkowski", "12 lat i młodsi;76", "13, 14 I 15 LAT;76",
                   "16 lat i starsi;76", "16 lat i starsi ;87,5" })
            << lines({ "Wiek;Piórkowski;Piórkowski pkt", "12 lat i młodsi;76;5",
                   "13, 14 I 15 LAT;76;3", "16 lat i starsi;76;3", "16 lat i starsi ;87,5;0" })
            << QStringList {};
        // A cell of blanks counts as empty. The last row has no age, but no result either, so
        // there is nothing to refuse.
        QTest::newRow("empty cells score nothing")
            << lines({ "Wiek;Reakcja prosta;Krzyżowy", "12;;96", "14; ;", ";;" })
            << lines({ "Wiek;Reakcja prosta;Reakcja prosta pkt;Krzyżowy;Krzyżowy pkt", "12;;;96;5",
                   "14; ;;;", ";;;;" })
            << QStringList {};
        // Row numbers count blank lines, so the third refusal names row 7. That row has two filled
        // cells, but the empty fields after them count too and make six. A row of empty fields
        // alone, ";", passes without a refusal and without a points field.
        QTest::newRow("rows of another width refused, blank lines kept")
            << lines({ "Wiek;Krzyżowy;Uwagi", "12;96", "", "12;96;x;extra", ";", "12;97;ok",
                   "12;96;;;;" })
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt;Uwagi", "12;96;", "", "12;96;;x;extra", ";",
                   "12;97;5;ok", "12;96;;;;;" })
            << QStringList {
                   "wiersz 2: 2 pola, nagłówek ma 3, więc wyniki tego wiersza nie są liczone",
                   "wiersz 4: 4 pola, nagłówek ma 3, więc wyniki tego wiersza nie są liczone",
                   "wiersz 7: 6 pól, nagłówek ma 3, więc wyniki tego wiersza nie są liczone",
               };
        // 0,287 without quotes makes two fields, so Kowalski's row has four. The hint about a
        // decimal comma is given here but not in the semicolon-separated sheet above, where a
        // comma splits nothing. The empty points field goes after the third field, between 0 and
        // 287.
        QTest::newRow("unquoted decimal comma in a comma-separated sheet")
            << lines({ "Nazwisko,Wiek,Reakcja prosta", "Kowalski,14,0,287", "Nowak,14,\"0,25\"",
                         "Lis,14,0,2,5" },
                   "\n")
            << lines({ "Nazwisko,Wiek,Reakcja prosta,Reakcja prosta pkt", "Kowalski,14,0,,287",
                         "Nowak,14,\"0,25\",3", "Lis,14,0,,2,5" },
                   "\n")
            << QStringList {
                   "wiersz 2: 4 pola, nagłówek ma 3, więc wyniki tego wiersza nie są liczone – "
                   "może przecinek dziesiętny bez cudzysłowu?",
                   "wiersz 4: 5 pól, nagłówek ma 3, więc wyniki tego wiersza nie są liczone – "
                   "może przecinek dziesiętny bez cudzysłowu?",
               };
        // 287 divided by 1000 is offered as 0,287, with a comma because the sheet is
        // semicolon-separated. A blank inside a number makes it no number. A refused cell leaves
        // the rest of its row alone: the last row still gets 5 for 96.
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
        // 9.99 is a slow but possible reaction time and scores 0. From 10 up it is refused: 10 and
        // 287.5 are taken for milliseconds and offered as 0.01 and 0.2875, but 12345 would still
        // be 12.345 s, so no number is offered for it. Zero, -0 and negative results are refused
        // in all three tests here. 1e-3 is read as a number and refused for its size.
        QTest::newRow("impossible results refused")
            << lines({ "Wiek,Reakcja prosta,Krzyżowy,Podzielność uwagi", "12,0,-0,0.0",
                         "12,-0.25,-3,-1", "12,287.5,,", "12,99,,", "12,100.5,,", "12,10,,",
                         "12,12345,,", "12,9.99,,", "12,0.33,1e-3,1000" },
                   "\n")
            << lines({ "Wiek,Reakcja prosta,Reakcja prosta pkt,Krzyżowy,Krzyżowy pkt,Podzielność "
                       "uwagi,Podzielność uwagi pkt",
                         "12,0,,-0,,0.0,", "12,-0.25,,-3,,-1,", "12,287.5,,,,,", "12,99,,,,,",
                         "12,100.5,,,,,", "12,10,,,,,", "12,12345,,,,,", "12,9.99,0,,,,",
                         "12,0.33,1,1e-3,,1000," },
                   "\n")
            << QStringList {
                   "wiersz 2, kolumna \"Reakcja prosta\": \"0\" nie jest możliwym wynikiem: wynik "
                   "musi być większy od zera",
                   "wiersz 2, kolumna \"Krzyżowy\": \"-0\" nie jest możliwym wynikiem: wynik musi "
                   "być większy od zera",
                   "wiersz 2, kolumna \"Podzielność uwagi\": \"0.0\" nie jest możliwym wynikiem: "
                   "wynik musi być większy od zera",
                   "wiersz 3, kolumna \"Reakcja prosta\": \"-0.25\" nie jest możliwym wynikiem: "
                   "wynik musi być większy od zera",
                   "wiersz 3, kolumna \"Krzyżowy\": \"-3\" nie jest możliwym wynikiem: wynik musi "
                   "być większy od zera",
                   "wiersz 3, kolumna \"Podzielność uwagi\": \"-1\" nie jest możliwym wynikiem: "
                   "wynik musi być większy od zera",
                   "wiersz 4, kolumna \"Reakcja prosta\": \"287.5\" to chyba milisekundy; czas "
                   "reakcji wpisz w sekundach (0.2875)",
                   "wiersz 5, kolumna \"Reakcja prosta\": \"99\" to chyba milisekundy; czas "
                   "reakcji wpisz w sekundach (0.099)",
                   "wiersz 6, kolumna \"Reakcja prosta\": \"100.5\" to chyba milisekundy; czas "
                   "reakcji wpisz w sekundach (0.1005)",
                   "wiersz 7, kolumna \"Reakcja prosta\": \"10\" to chyba milisekundy; czas "
                   "reakcji wpisz w sekundach (0.01)",
                   "wiersz 8, kolumna \"Reakcja prosta\": \"12345\" nie jest możliwym czasem "
                   "reakcji (10 s lub więcej); czas reakcji wpisz w sekundach",
                   "wiersz 10, kolumna \"Krzyżowy\": \"1e-3\" to mniej niż połowa (33) najlepszego "
                   "progu norm (66), więc nie może być prawdziwym wynikiem; sprawdź, co wpisano",
                   "wiersz 10, kolumna \"Podzielność uwagi\": \"1000\" to więcej niż dwukrotność "
                   "(196) najlepszego progu norm (98), więc nie może być prawdziwym wynikiem; "
                   "sprawdź, co wpisano",
               };
        QTest::newRow("reaction times below 10 s in a decimal-comma sheet")
            << lines({ "Wiek;Reakcja złożona", "16;287,5", "16;9,5", "16;0,25" })
            << lines({ "Wiek;Reakcja złożona;Reakcja złożona pkt", "16;287,5;", "16;9,5;0",
                   "16;0,25;5" })
            << QStringList { "wiersz 2, kolumna \"Reakcja złożona\": \"287,5\" to chyba "
                             "milisekundy; czas reakcji wpisz w sekundach (0,2875)" };
        QTest::newRow("tab-separated, as Excel saves text")
            << QByteArray("Imi\xea\tWiek\tReakcja prosta\tKrzy\xbfowy\r\nNowak\t12\t0,25\t96\r\n")
            << QByteArray("Imi\xea\tWiek\tReakcja prosta\tReakcja prosta pkt\tKrzy\xbfowy\t"
                          "Krzy\xbfowy pkt\r\nNowak\t12\t0,25\t4\t96\t5\r\n")
            << QStringList {};
        // sep= fixes the separator, so the unquoted semicolon in the name is plain text. The line
        // itself is not counted as a row: "abc" stands on the third line and is reported in row 2.
        QTest::newRow("first line sep= kept, not a row")
            << lines({ "sep=,", "Nazwisko; imię,Wiek,Krzyżowy", "Nowak; Jan,12,abc" })
            << lines({ "sep=,", "Nazwisko; imię,Wiek,Krzyżowy,Krzyżowy pkt", "Nowak; Jan,12,abc," })
            << QStringList { "wiersz 2, kolumna \"Krzyżowy\": \"abc\" nie jest liczbą" };
        QTest::newRow("sep= for tabs, in any case, after a BOM")
            << Bom + lines({ "SEP=\t", "Wiek\tKrzyżowy", "12\t96" })
            << Bom + lines({ "SEP=\t", "Wiek\tKrzyżowy\tKrzyżowy pkt", "12\t96\t5" })
            << QStringList {};
        // Title rows, unlike a sep= line, are counted: three titles, the header and Nowak make Lis
        // row 6. They get no points field and stay as they were.
        QTest::newRow("title rows above the header pass through")
            << lines({ "Wyniki klasy 6b;;", "Badanie 12.03.;;", ";;", "Imię;Wiek;Krzyżowy",
                   "Nowak;12;96", "Lis;12;x" })
            << lines({ "Wyniki klasy 6b;;", "Badanie 12.03.;;", ";;",
                   "Imię;Wiek;Krzyżowy;Krzyżowy pkt", "Nowak;12;96;5", "Lis;12;x;" })
            << QStringList { "wiersz 6, kolumna \"Krzyżowy\": \"x\" nie jest liczbą" };
        // At the comma the title splits into two fields just as the header does, so the width
        // cannot tell them apart; the column names have to.
        QTest::newRow("title row with a comma above a comma-separated header")
            << lines({ "Klasa 6b, wiosna", "Wiek,Reakcja prosta", "12,0.25" }, "\n")
            << lines({ "Klasa 6b, wiosna", "Wiek,Reakcja prosta,Reakcja prosta pkt", "12,0.25,4" },
                   "\n")
            << QStringList {};
        QTest::newRow("mixed line ends, each kept")
            << QByteArray("Wiek;Krzyżowy\r\n12;96\n13;96\r\n14;96\r")
            << QByteArray("Wiek;Krzyżowy;Krzyżowy pkt\r\n12;96;5\n13;96;3\r\n14;96;3\r")
            << QStringList {};
        // A bad age is reported once for its row, against the age column. Ages are whole years,
        // hence 14,5 is refused. The last row has the age "x" but no result to score, so it passes
        // without a refusal.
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
        // A name that resembles a test's is a warning when the sheet is scored. With no column to
        // score there is no sheet to return, so the hint goes into the error instead.
        QTest::newRow("no result column")
            << lines({ "Imię;Wiek;Krzyzowy test", "A;12;96" })
            << "w pierwszym wierszu (nagłówku) nie ma żadnej kolumny wyniku; nazwy kolumn to: "
               "\"Reakcja prosta\", \"Reakcja złożona\", \"Piórkowski\", \"Krzyżowy\", "
               "\"Podzielność uwagi\", \"Orientacja - postrzeganie\"; kolumna \"Krzyzowy test\" "
               "to nie jest nazwa testu: czy chodzi o \"Krzyżowy\"?";
        QTest::newRow("header below title rows without an age column")
            << lines({ "Klasa 6b;;", "Imię;Krzyżowy;Piórkowski", "A;96;80" })
            << "w wierszu 2 (nagłówku) nie ma kolumny \"Wiek\" z wiekiem w latach lub grupą "
               "wiekową";
        // Ten rows come before the header, which puts it in row 11, past the rows searched. The
        // message then speaks of the first row.
        QTest::newRow("header beyond the first ten rows")
            << lines({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "Wiek;Krzyżowy", "12;96" })
            << "w pierwszym wierszu (nagłówku) nie ma kolumny \"Wiek\" z wiekiem w latach lub "
               "grupą wiekową";
        // The length is passed because the bytes contain zeros; read as a C string they would end
        // after five.
        QTest::newRow("the head of a zip, read as a workbook")
            << QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14)
            << "skoroszyt jest niekompletny: archiwum zip jest urwane (może kopiowanie pliku nie "
               "zostało dokończone)";
        QTest::newRow("old xls workbook")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)
            << "to skoroszyt starego Excela (.xls), którego ten program nie czyta; otwórz go w "
               "arkuszu kalkulacyjnym i zapisz jako .xlsx, .ods lub CSV (Zapisz jako), a ten plik "
               "podaj tutaj";
        QTest::newRow("sep= of a separator not read")
            << lines({ "sep=|", "Wiek|Krzyżowy", "12|96" })
            << "pierwszy wiersz \"sep=|\" wybiera separator \"|\"; kamt-punkty czyta tylko "
               "\";\", \",\" i tabulator";
        QTest::newRow("sep= alone") << lines({ "sep=;" }) << "arkusz jest pusty";
        QTest::newRow("a column twice")
            << lines({ "Wiek;Krzyżowy;krzyzowy", "12;96;96" })
            << "kolumna \"krzyzowy\" występuje dwa razy (kolumny 2 i 3)";
        // Old points are replaced only where they stand directly after their result. Elsewhere
        // they would stay beside the new ones, so the whole sheet is refused.
        QTest::newRow("points column before its result column")
            << lines({ "Wiek;Krzyżowy pkt;Krzyżowy", "12;5;96" })
            << "kolumna punktów \"Krzyżowy pkt\" nie stoi zaraz po kolumnie wyniku \"Krzyżowy\", "
               "więc nie można policzyć jej na nowo; usuń ją albo przenieś za kolumnę wyniku";
        QTest::newRow("points column of another test")
            << lines({ "Wiek;Krzyżowy;Piórkowski pkt", "12;96;5" })
            << "kolumna punktów \"Piórkowski pkt\" nie stoi zaraz po kolumnie wyniku "
               "\"Piórkowski\", więc nie można policzyć jej na nowo; usuń ją albo przenieś za "
               "kolumnę wyniku";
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
    // QFAIL returns from the test when no error came, so the catch block runs only for an Error
    // thrown by scoreSheet.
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

    // A unit in brackets after a test's name is allowed; a name that only resembles a test's is
    // not scored, and said so; ordinary columns pass without a word.
    void columnNames_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("scoredHeader");
        QTest::addColumn<QStringList>("warnings");
        // Builds the warning for one name. The arg overload with two values fills both places in
        // one pass, so a % in a name could not be taken for a placeholder.
        const auto warning = [](const char* name, const char* tests) {
            return QStringLiteral("wiersz 1, kolumna \"%1\": to nie jest nazwa testu, więc kolumna "
                                  "nie jest liczona; czy chodzi o %2?")
                .arg(QString::fromUtf8(name), QString::fromUtf8(tests));
        };
        // The unit is left out of the points column's name: "Reakcja prosta (s)" gives "Reakcja
        // prosta pkt".
        QTest::newRow("units in brackets")
            << QByteArray("Wiek (lata);Reakcja prosta (s);Krzyżowy [s]")
            << QByteArray("Wiek (lata);Reakcja prosta (s);Reakcja prosta pkt;Krzyżowy [s];"
                          "Krzyżowy pkt")
            << QStringList {};
        QTest::newRow("ordinary columns")
            << QByteArray("Lp.;Imię;Nazwisko;Klasa;Płeć;Wiek;Data;Szkoła;Uwagi;Krzyżowy")
            << QByteArray(
                   "Lp.;Imię;Nazwisko;Klasa;Płeć;Wiek;Data;Szkoła;Uwagi;Krzyżowy;Krzyżowy pkt")
            << QStringList {};
        QTest::newRow("no dash") << QByteArray("Wiek;Krzyżowy;Orientacja postrzeganie")
                                 << QByteArray("Wiek;Krzyżowy;Krzyżowy pkt;Orientacja postrzeganie")
                                 << QStringList { warning("Orientacja postrzeganie",
                                        "\"Orientacja - postrzeganie\"") };
        QTest::newRow("start of a name")
            << QByteArray("Wiek;Podzielność;Krzyżowy")
            << QByteArray("Wiek;Podzielność;Krzyżowy;Krzyżowy pkt")
            << QStringList { warning("Podzielność", "\"Podzielność uwagi\"") };
        QTest::newRow("start of two names")
            << QByteArray("Wiek;Reakcja;Krzyżowy")
            << QByteArray("Wiek;Reakcja;Krzyżowy;Krzyżowy pkt")
            << QStringList { warning("Reakcja", "\"Reakcja prosta\" albo \"Reakcja złożona\"") };
        QTest::newRow("a name with more around it")
            << QByteArray("Wiek;Reakcja prosta 2;Wynik Piórkowski;Krzyżowy")
            << QByteArray("Wiek;Reakcja prosta 2;Wynik Piórkowski;Krzyżowy;Krzyżowy pkt")
            << QStringList { warning("Reakcja prosta 2", "\"Reakcja prosta\""),
                   warning("Wynik Piórkowski", "\"Piórkowski\"") };
        // With Polish letters set aside, the name differs from "Piorkowski" in its last letter,
        // which is close enough for a warning but not for scoring.
        QTest::newRow("letters wrong")
            << QByteArray("Wiek;Piorkowsky;Krzyżowy;Orientacja - postrzeganie")
            << QByteArray("Wiek;Piorkowsky;Krzyżowy;Krzyżowy pkt;Orientacja - postrzeganie;"
                          "Orientacja - postrzeganie pkt")
            << QStringList { warning("Piorkowsky", "\"Piórkowski\"") };
        // A column marked (pkt) would hold points and not results, so these brackets may not be
        // dropped as a unit's are.
        QTest::newRow("points are no unit")
            << QByteArray("Wiek;Piórkowski;Krzyżowy (pkt)")
            << QByteArray("Wiek;Piórkowski;Piórkowski pkt;Krzyżowy (pkt)")
            << QStringList { warning("Krzyżowy (pkt)", "\"Krzyżowy\"") };
    }
    void columnNames()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, scoredHeader);
        QFETCH(QStringList, warnings);
        // A header without rows is a valid sheet. It has no cells to refuse, so what is said about
        // the names must come as warnings.
        const ScoredSheet sheet = scoreSheet(header + "\r\n");
        QCOMPARE(sheet.bytes, scoredHeader + "\r\n");
        QCOMPARE(sheet.warnings, warnings);
        QCOMPARE(sheet.refusals, QStringList());
    }

    // A sheet scored before, its results corrected since, is scored again: its points columns
    // are replaced, never doubled, and nothing else changes.
    void scoredBeforeIsScoredAgain_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");

        // For Nowak the old 1 becomes 5. Lis has no result now, so the old 4 must be cleared and
        // not left to pass for a score.
        QTest::newRow("a result corrected since")
            << lines({ "Imię;Wiek;Krzyżowy;Krzyżowy pkt;Uwagi", "Nowak;12;96;1;x", "Lis;12;;4;" })
            << lines({ "Imię;Wiek;Krzyżowy;Krzyżowy pkt;Uwagi", "Nowak;12;96;5;x", "Lis;12;;;" });
        // The old points column is recognised even with the unit in its name, and its header is
        // rewritten in the form a first scoring gives.
        QTest::newRow("a unit in the result's name, none in the points'")
            << lines({ "Wiek;Reakcja prosta (s);Reakcja prosta (s) pkt", "12;0,25;1" })
            << lines({ "Wiek;Reakcja prosta (s);Reakcja prosta pkt", "12;0,25;4" });
        // The old points header takes the spelling of its result column. "Piórkowski" has no
        // points column yet and gets a new one.
        QTest::newRow("one test scored before, another not")
            << lines({ "Wiek;Krzyżowy;krzyzowy PKT;Piórkowski", "12;96;;76" })
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt;Piórkowski;Piórkowski pkt", "12;96;5;76;5" });
        // Four fields against the header's three, so the row is not scored. The old 5 is emptied,
        // since it could pass for a fresh score, and the extra x stays.
        QTest::newRow("a row out of line keeps its fields, the old points gone")
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt", "12;96;5;x" })
            << lines({ "Wiek;Krzyżowy;Krzyżowy pkt", "12;96;;x" });
    }
    void scoredBeforeIsScoredAgain()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const ScoredSheet sheet = scoreSheet(input);
        QCOMPARE(sheet.bytes, output);
        // Scoring it once more changes nothing.
        QCOMPARE(scoreSheet(sheet.bytes).bytes, output);
    }

    // A result better than the best band by far is no one's: below half of the best threshold
    // of any age group where less is better, above twice it where more is better. Refused by
    // name, never scored 6; on the limit itself still scored.
    void implausibleResults_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("refusal");
        const QString tail
            = QStringLiteral(", więc nie może być prawdziwym wynikiem; sprawdź, co wpisano");
        QTest::newRow("simple reaction of 0,02 s")
            << "Reakcja prosta"
            << "0,02"
            << ""
            << "\"0,02\" to czas krótszy niż połowa (0,09 s) najlepszego progu norm (0,18 s)"
                + tail;
        // The limit is half of 0,18 and itself still counts as possible: 0,09 scores 6, while 0,02
        // above is refused.
        QTest::newRow("simple reaction on half the best threshold") << "Reakcja prosta"
                                                                    << "0,09"
                                                                    << "6"
                                                                    << "";
        QTest::newRow("complex reaction just below half")
            << "Reakcja złożona"
            << "0,124"
            << ""
            << "\"0,124\" to czas krótszy niż połowa (0,125 s) najlepszego progu norm (0,25 s)"
                + tail;
        QTest::newRow("Piórkowski 8, typed for 80")
            << "Piórkowski"
            << "8"
            << ""
            << "\"8\" to mniej niż połowa (28) najlepszego progu norm (56)" + tail;
        QTest::newRow("Piórkowski on half the best threshold") << "Piórkowski"
                                                               << "28"
                                                               << "6"
                                                               << "";
        QTest::newRow("Krzyżowy 9")
            << "Krzyżowy"
            << "9"
            << ""
            << "\"9\" to mniej niż połowa (33) najlepszego progu norm (66)" + tail;
        QTest::newRow("Podzielność uwagi 980")
            << "Podzielność uwagi"
            << "980"
            << ""
            << "\"980\" to więcej niż dwukrotność (196) najlepszego progu norm (98)" + tail;
        // Twice 98 is 196, and here too the limit itself is scored. The 172,5 of the next row is
        // just past its own limit of 2 times 86.
        QTest::newRow("Podzielność uwagi on twice the best threshold") << "Podzielność uwagi"
                                                                       << "196"
                                                                       << "6"
                                                                       << "";
        QTest::newRow("Orientacja just above twice the best threshold")
            << "Orientacja - postrzeganie"
            << "172,5"
            << ""
            << "\"172,5\" to więcej niż dwukrotność (172) najlepszego progu norm (86)" + tail;
    }
    void implausibleResults()
    {
        QFETCH(QString, test);
        QFETCH(QString, result);
        QFETCH(QString, points);
        QFETCH(QString, refusal);
        const ScoredSheet sheet
            = scoreSheet(QStringLiteral("Wiek;%1\r\n16;%2\r\n").arg(test, result).toUtf8());
        QCOMPARE(sheet.refusals,
            refusal.isEmpty() ? QStringList()
                              : QStringList { "wiersz 2, kolumna \"" + test + "\": " + refusal });
        QCOMPARE(QString::fromUtf8(sheet.bytes),
            QStringLiteral("Wiek;%1;%1 pkt\r\n16;%2;%3\r\n").arg(test, result, points));
    }

    // Every threshold of all eighteen norm rows, and the numbers just beside it, scored through
    // a sheet against the calculator's own scoring of the same number.
    void agreesWithTheCalculatorOnEveryThreshold()
    {
        // The order of testNames gives both the columns of the sheet and the test numbers passed
        // to NormScorer, so the result of test number n stands in column n + 1, after the age.
        const QStringList tests = testNames();
        // Each group has two ages and its caption. The row number picks them in turn, so each way
        // of giving the age meets the same norms.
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
                // Called for its side effect: it selects the norms of this age group and test,
                // which Thresholds then returns. The points for 0 are not used.
                probe.ScoreResult(ageGroup, test, 0);
                // The first two tests are reaction times in seconds. A step of 0.5 would take a
                // threshold such as 0.18 below zero, and the result would be refused instead of
                // scored.
                const float step = test < 2 ? 0.01f : 0.5f;
                for (const float threshold : probe.Thresholds()) {
                    // Five values for each threshold: the threshold itself, the nearest float on
                    // either side, and one step each way. The nearest floats show a limit that
                    // falls on the wrong side or a number that lost precision on its way through
                    // the text.
                    for (const float value :
                        { threshold, std::nextafter(threshold, -1e9f),
                            std::nextafter(threshold, 1e9f), threshold - step, threshold + step }) {
                        // Nine significant digits give back the very float; every other row
                        // writes it with a decimal comma.
                        QString text = QString::number(double(value), 'g', 9);
                        if (row % 2)
                            text.replace(u'.', u',');
                        // The other result cells stay empty, which neither scores nor refuses
                        // anything, so each row tests one number.
                        QStringList cells(tests.size() + 1);
                        cells[0] = ageCells[row % ageCells.size()];
                        cells[test + 1] = text;
                        input += cells.join(u';').toUtf8() + "\n";
                        // A new NormScorer each time keeps the expected points free of anything
                        // left from an earlier call.
                        expected << NormScorer().ScoreResult(ageGroup, test, value);
                        testOfRow << test;
                        ++row;
                    }
                }
            }
        }
        // Three age groups, six tests, six thresholds and five values make 540 rows. Without this
        // check a shorter list of thresholds would pass unnoticed.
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
    // The noun of a count in the Polish form for that number, as the row messages say it.
    void countsInPolish_data()
    {
        // The end of the number decides: 2 to 4 take "pola", except in 12 to 14, and 1 by itself
        // takes "pole". So 22 and 102 have "pola", while 12, 112 and 21 have "pól". The casts to
        // qint64 match the column's type, which QFETCH requires.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "0 pól";
        QTest::newRow("one") << qint64(1) << "1 pole";
        QTest::newRow("two to four") << qint64(4) << "4 pola";
        QTest::newRow("five") << qint64(5) << "5 pól";
        QTest::newRow("eleven to fourteen") << qint64(12) << "12 pól";
        QTest::newRow("twenty-one") << qint64(21) << "21 pól";
        QTest::newRow("twenty-two") << qint64(22) << "22 pola";
        QTest::newRow("a hundred and twelve") << qint64(112) << "112 pól";
        QTest::newRow("a hundred and two") << qint64(102) << "102 pola";
    }
    void countsInPolish()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(polishCount(
                     count, QStringLiteral("pole"), QStringLiteral("pola"), QStringLiteral("pól")),
            text);
    }

    // Scores one sheet twice, first under the locale the process has, then while a
    // QCoreApplication created with a Polish LC_ALL is alive, and expects the same bytes and
    // refusals.
    void scoresTheSameUnderAPolishLocale()
    {
        const QByteArray input
            = lines({ "Wiek;Reakcja prosta;Krzyżowy", "12;0,25;96,5", "12;0.25;96.5", "12;250;" });
        const ScoredSheet expected = scoreSheet(input);
        // With nullptr setlocale only reports the locale. The name is copied because a later call
        // may overwrite the string it returns.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        const QByteArray previousLanguage = qgetenv("LC_ALL");
        qputenv("LC_ALL", "pl_PL.UTF-8");
        // QCoreApplication keeps using argc and argv, so both are declared outside the block and
        // outlive it.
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
        // Two scorings that agree could still both be wrong, so the expected points are checked
        // against fixed text as well.
        QVERIFY(sheet.bytes.contains("12;0,25;4;96,5;5"));
        QVERIFY(sheet.bytes.contains("12;0.25;4;96.5;5"));
        // value(0) gives an empty string when the list is empty, so a lost refusal fails the check
        // instead of stopping the program. The refused 250 is offered back as 0,25.
        QVERIFY(sheet.refusals.value(0).endsWith(QStringLiteral("(0,25)")));
    }
};

// This main makes no application object: the locale test creates its own, and only one may exist
// at a time.
QTEST_APPLESS_MAIN(TestSheetScorer)
#include "tst_sheetscorer.moc"
