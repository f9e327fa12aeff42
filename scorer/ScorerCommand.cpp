#include "ScorerCommand.h"

#include "Error.h"
#include "SheetScorer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <optional>

namespace {

const QString ProgramName = QStringLiteral("kamt-punkty");
const QString StandardStream = QStringLiteral("-");

struct Options
{
    bool help = false;
    QString input = StandardStream;
    QString output = StandardStream;
};

Options parseArguments(const QStringList& arguments)
{
    Options options;
    bool inputGiven = false;
    bool outputGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && (argument == u"--help" || argument == u"-h")) {
            options.help = true;
        } else if (!optionsEnded && argument == u"-o") {
            if (i + 1 == arguments.size())
                throw Error(QStringLiteral("po -o podaj nazwę pliku wynikowego"));
            if (outputGiven)
                throw Error(QStringLiteral("-o podano dwa razy"));
            options.output = arguments[++i];
            outputGiven = true;
        } else if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument != StandardStream) {
            throw Error(QStringLiteral("nieznana opcja %1").arg(argument));
        } else {
            if (inputGiven)
                throw Error(QStringLiteral("podaj jeden plik z wynikami, nie więcej"));
            options.input = argument;
            inputGiven = true;
        }
    }
    if (options.output.isEmpty() || options.input.isEmpty())
        throw Error(QStringLiteral("pusta nazwa pliku"));
    return options;
}

// Whether the two names lead to the same file (also through links).
bool sameFile(const QString& first, const QString& second)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(
        QFileInfo(first).filesystemFilePath(), QFileInfo(second).filesystemFilePath(), error);
    return !error && same;
}

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray readInput(const QString& input, QIODevice& standardInput)
{
    if (input == StandardStream)
        return standardInput.readAll();
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("nie można otworzyć pliku %1: %2")
                        .arg(nativeName(input), file.errorString()));
    return file.readAll();
}

void writeOutput(const QString& output, const QByteArray& bytes, QIODevice& standardOutput)
{
    if (output == StandardStream) {
        if (standardOutput.write(bytes) != bytes.size())
            throw Error(QStringLiteral("nie można zapisać na standardowe wyjście"));
        return;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("nie można zapisać pliku %1: %2")
                        .arg(nativeName(output), file.errorString()));
}

void say(QIODevice& standardError, const QString& line)
{
    standardError.write((ProgramName + QStringLiteral(": ") + line + u'\n').toUtf8());
}

} // namespace

QString scorerHelp()
{
    return QStringLiteral(
        "Użycie: kamt-punkty [-o WYNIK.csv] [WYNIKI.csv | -]\n"
        "\n"
        "Liczy punkty (0-6) według norm kalkulatora KAMT dla całego arkusza wyników.\n"
        "Czyta tabelę CSV (separator ; lub , z nagłówka; UTF-8 lub Windows-1250) z pliku\n"
        "albo, gdy go nie podano lub podano -, ze standardowego wejścia. Pisze tę samą\n"
        "tabelę z kolumną \"<test> pkt\" po każdej kolumnie wyniku na standardowe wyjście\n"
        "albo do pliku podanego po -o (zapisanego w całości albo wcale).\n"
        "\n"
        "Kolumny (nazwy w nagłówku; wielkość liter i polskie znaki bez znaczenia):\n"
        "  Wiek                       wiek w latach albo grupa wiekowa: \"12 lat i młodsi\",\n"
        "                             \"13, 14 i 15 lat\", \"16 lat i starsi\"\n"
        "  Reakcja prosta, Reakcja złożona\n"
        "                             czas w sekundach (0,287), nie w milisekundach\n"
        "  Piórkowski, Krzyżowy, Podzielność uwagi, Orientacja - postrzeganie\n"
        "Inne kolumny przechodzą bez zmian. Liczby z przecinkiem lub kropką.\n"
        "\n"
        "  -o PLIK     zapisz wynik do PLIKU (nie może to być plik wejściowy)\n"
        "  -h, --help  ta pomoc\n"
        "\n"
        "Kod wyjścia: 0 wszystko policzone; 1 niektóre komórki odrzucone (opisane na\n"
        "standardowym wyjściu błędów, ich punkty puste); 2 nic nie zapisano.\n"
        "\n"
        "Usage: kamt-punkty [-o SCORED.csv] [RESULTS.csv | -]\n"
        "\n"
        "Scores a whole sheet of KAMT results (points 0-6) with the norms of the KAMT\n"
        "calculator. Reads a CSV table (separator ; or , taken from the header; UTF-8 or\n"
        "Windows-1250) from the file or, if none or - is given, from standard input.\n"
        "Writes the same table with a \"<test> pkt\" column after each result column to\n"
        "standard output or to the file given after -o (written whole or not at all).\n"
        "\n"
        "Columns (header names; case and Polish letters do not matter):\n"
        "  Wiek                       age in years, or the age group: \"12 lat i młodsi\",\n"
        "                             \"13, 14 i 15 lat\", \"16 lat i starsi\"\n"
        "  Reakcja prosta, Reakcja złożona\n"
        "                             time in seconds (0,287), not in milliseconds\n"
        "  Piórkowski, Krzyżowy, Podzielność uwagi, Orientacja - postrzeganie\n"
        "Other columns pass through unchanged. Numbers with a decimal comma or point.\n"
        "\n"
        "  -o FILE     write the result to FILE (never the input file)\n"
        "  -h, --help  this help\n"
        "\n"
        "Exit status: 0 all scored; 1 some cells refused (reported on standard error,\n"
        "their points left empty); 2 nothing written.\n");
}

int runScorer(const QStringList& arguments, QIODevice& standardInput, QIODevice& standardOutput,
    QIODevice& standardError)
{
    QString source;
    try {
        const Options options = parseArguments(arguments);
        if (options.help) {
            standardOutput.write(scorerHelp().toUtf8());
            return 0;
        }
        if (options.input != StandardStream && options.output != StandardStream
            && sameFile(options.input, options.output))
            throw Error(QStringLiteral("-o %1 to plik wejściowy; podaj inny plik wynikowy")
                            .arg(nativeName(options.output)));
        const QByteArray input = readInput(options.input, standardInput);
        if (options.input != StandardStream)
            source = nativeName(options.input) + QStringLiteral(": ");
        const ScoredSheet sheet = scoreSheet(input);
        for (const QString& refusal : sheet.refusals)
            say(standardError, source + refusal);
        writeOutput(options.output, sheet.bytes, standardOutput);
        if (!sheet.refusals.isEmpty()) {
            say(standardError,
                source
                    + QStringLiteral("odrzucone komórki: %1; ich punkty są puste")
                          .arg(sheet.refusals.size()));
            return 1;
        }
        return 0;
    } catch (const Error& error) {
        say(standardError, source + error.message());
        return 2;
    }
}
