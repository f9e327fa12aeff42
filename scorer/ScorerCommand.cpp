/*
 * Runs the scoring command from its arguments to its exit status. The arguments become an Options
 * value; the output name is checked against the input, the input is read whole into memory, a
 * sheet is picked, read and scored, and the scored bytes are written after that. Failures travel
 * as Error up to runScorer, which turns them into a message on standard error and status 2. The
 * order matters: the output is not touched until scoring has succeeded, so a sheet that cannot be
 * scored leaves an earlier output file as it was.
 */
#include "ScorerCommand.h"

#include "FileBytes.h"
#include "SheetScorer.h"
#include "SheetSource.h"
#include "core/Error.h"
#include "core/FileError.h"
#include "core/SaveFile.h"
#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

// Starts the lines written by say; the help text spells the name out itself.
const QString ProgramName = QStringLiteral("kamt-punkty");
// Means standard input or standard output, depending on where it is given. It is compared after
// parsing, so it means the stream even after "--"; a file of that name has to be given with a
// path, such as "./-".
const QString StandardStream = QStringLiteral("-");

// What the arguments asked for. The defaults describe a call without arguments: standard input to
// standard output, with no sheet chosen.
struct Options
{
    bool help = false;
    QString input = StandardStream;
    QString output = StandardStream;
    // Tells an explicit "-" from no name at all. Both leave input as "-", but only the missing
    // name makes runScorer check for a terminal.
    bool inputGiven = false;
    // A workbook's sheet by name or number; the one it opens on when not given.
    QString sheet;
    // Set even when the name given is empty, so that an empty name is looked up as a sheet and not
    // taken for a missing option.
    bool sheetGiven = false;
};

// Expects the arguments without the program's own name, which would otherwise be taken as the
// input file. Options and the file name may come in any order; a second file name, output or sheet
// is refused rather than replacing the first.
Options parseArguments(const QStringList& arguments)
{
    Options options;
    bool outputGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && (argument == u"--help" || argument == u"-h")) {
            // The loop goes on after this, so a wrong argument beside --help still raises its
            // error and the help is not shown.
            options.help = true;
        } else if (!optionsEnded && argument == u"-o") {
            if (i + 1 == arguments.size())
                throw Error(QStringLiteral("po -o podaj nazwę pliku wynikowego"));
            if (outputGiven)
                throw Error(QStringLiteral("-o podano dwa razy"));
            // Moving the index on takes the value out of the loop's sight, so it is never read as
            // an option: "-o -a" names an output file "-a".
            options.output = arguments[++i];
            outputGiven = true;
        } else if (!optionsEnded && (argument == u"-a" || argument == u"--arkusz")) {
            if (i + 1 == arguments.size())
                throw Error(QStringLiteral("po %1 podaj nazwę lub numer arkusza").arg(argument));
            if (options.sheetGiven)
                throw Error(QStringLiteral("arkusz podano dwa razy"));
            options.sheet = arguments[++i];
            options.sheetGiven = true;
        } else if (!optionsEnded && argument == u"--") {
            // From here on each argument is a file name, so "-- -klasa.csv" reads a file whose
            // name begins with a dash.
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument != StandardStream) {
            // A value joined to its option, as in "-owynik.csv", ends up here too, since options
            // are matched whole.
            throw Error(QStringLiteral("nieznana opcja %1").arg(argument));
        } else {
            if (options.inputGiven)
                throw Error(QStringLiteral("podaj jeden plik z wynikami, nie więcej"));
            options.input = argument;
            options.inputGiven = true;
        }
    }
    // Both defaults are "-", so an empty name can only have come from an argument, such as an
    // empty pair of quotes in a shell.
    if (options.output.isEmpty() || options.input.isEmpty())
        throw Error(QStringLiteral("pusta nazwa pliku"));
    return options;
}

// Whether the two names lead to the same file (also through links).
bool sameFile(const QString& first, const QString& second)
{
    // With an error code the comparison reports a failure instead of throwing. An output file that
    // does not exist yet gives false, which is right, as there is nothing to overwrite.
    std::error_code error;
    const bool same = std::filesystem::equivalent(
        QFileInfo(first).filesystemFilePath(), QFileInfo(second).filesystemFilePath(), error);
    return !error && same;
}

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The output must not be the input: it would be replaced before it is read, or, read already,
// lose the examiner's own sheet. Standard input may be that file too (< klasa.csv).
void refuseOutputOverInput(const Options& options, QIODevice& standardInput)
{
    if (options.output == StandardStream)
        return;
    // With a name on both sides the files themselves are compared, so two spellings of one path
    // are caught.
    if (options.input != StandardStream) {
        if (sameFile(options.input, options.output))
            throw Error(QStringLiteral("-o %1 to plik wejściowy; podaj inny plik wynikowy")
                            .arg(nativeName(options.output)));
        return;
    }
    // Standard input has no name to compare, so the open file behind it is used. A device that is
    // not a file device, such as a buffer in memory, gives null here and passes.
    const auto* file = qobject_cast<const QFileDevice*>(&standardInput);
    if (file && isOpenFile(*file, options.output))
        throw Error(QStringLiteral("-o %1 to plik wejściowy (czytany ze standardowego wejścia); "
                                   "podaj inny plik wynikowy")
                        .arg(nativeName(options.output)));
}

QByteArray readInput(const QString& input, QIODevice& standardInput)
{
    if (input == StandardStream) {
        // Cleared first, because the check below asks whether this read left a system error; one
        // left over from an earlier call could be mistaken for it.
        clearSystemError();
        const QByteArray bytes = standardInput.readAll();
        const auto* file = qobject_cast<const QFileDevice*>(&standardInput);
        // Only what the system calls a fault: Qt also flags the end of a pipe on Windows.
        if (file && file->error() != QFileDevice::NoError && lastSystemError() != 0)
            throw Error(QStringLiteral("nie można czytać standardowego wejścia: %1")
                            .arg(fileErrorReason(*file)));
        return bytes;
    }
    return readFileBytes(input);
}

// Writes all the bytes and flushes them out of every buffer; false, with the reason, if any byte
// was not written. A buffered file device keeps a failed write for its flush.
bool writeAll(QIODevice& device, const QByteArray& bytes, QString& reason)
{
    // Null for a device that is not a file; such a device is not flushed, and its own errorString
    // gives the reason.
    auto* file = qobject_cast<QFileDevice*>(&device);
    clearSystemError();
    // A short write counts as a failure, and the flush is tried only when the device took all the
    // bytes.
    if (device.write(bytes) == bytes.size() && (!file || file->flush()))
        return true;
    reason = file ? fileErrorReason(*file) : device.errorString();
    return false;
}

void writeStandardOutput(const QByteArray& bytes, QIODevice& standardOutput)
{
    QString reason;
    if (!writeAll(standardOutput, bytes, reason))
        throw Error(QStringLiteral("nie można zapisać na standardowe wyjście: %1").arg(reason));
}

// A failure to write a file is raised again with the file's name in front, which is why runScorer
// drops the input's name from its messages before calling this.
void writeOutput(const QString& output, const QByteArray& bytes, QIODevice& standardOutput)
{
    if (output == StandardStream) {
        writeStandardOutput(bytes, standardOutput);
        return;
    }
    try {
        writeFileWhole(output, bytes);
    } catch (const Error& error) {
        throw Error(QStringLiteral("nie można zapisać pliku %1: %2")
                        .arg(nativeName(output), error.message()));
    }
}

// Callers pass the bare message; the program's name, the line end and the UTF-8 encoding are added
// here.
void say(QIODevice& standardError, const QString& line)
{
    standardError.write((ProgramName + QStringLiteral(": ") + line + u'\n').toUtf8());
}

// Without a file and with a terminal for input, the examiner would wait for nothing.
void sayUsage(QIODevice& standardError)
{
    say(standardError, QStringLiteral("podaj plik z wynikami (standardowe wejście to terminal)"));
    QString usage;
    // The usage lines are picked out of the help by how they begin, so that they are written in
    // one place. If either beginning is changed in scorerHelp, it must be changed here too, or its
    // line drops out of this message.
    for (const QString& line : scorerHelp().split(u'\n')) {
        if (line.startsWith(QStringLiteral("Użycie:")) || line.startsWith(QStringLiteral("Usage:")))
            usage += line + u'\n';
    }
    usage += QStringLiteral("Pomoc, help: kamt-punkty --help\n");
    standardError.write(usage.toUtf8());
}

// The index of the sheet the option names; the one the workbook opens on without it.
int chosenSheet(const Options& options, const QByteArray& input)
{
    // The marker is passed on as it is; the workbook is not opened here to find out which sheet it
    // stands for.
    if (!options.sheetGiven)
        return ActiveSheet;
    if (!isWorkbookFile(input))
        throw Error(QStringLiteral("to plik CSV, który ma tylko jeden arkusz; opcja --arkusz jest "
                                   "dla skoroszytów (.ods, .xlsx)"));
    // The workbook's sheets are read here to turn the name or number into an index. An error from
    // this lookup is reported without going through failOnSheet, as no sheet has been settled on
    // yet.
    return sheetIndexOf(readWorkbookSheets(input).sheetNames, options.sheet);
}

// "\"Wyniki\", \"Stare\" (ukryty)"
QString sheetList(const Workbook& workbook)
{
    QStringList names;
    // A sheet with no entry in hidden counts as visible, since value gives false past the end of
    // the list.
    for (qsizetype i = 0; i < workbook.sheetNames.size(); ++i)
        names << u'"' + workbook.sheetNames[i] + u'"'
                + (workbook.hidden.value(i) ? QStringLiteral(" (ukryty)") : QString());
    return names.join(QStringLiteral(", "));
}

QString sheetName(const Workbook& workbook, int index)
{
    // An index outside the list gives an empty name in quotes rather than a read past the end.
    return u'"' + workbook.sheetNames.value(index) + u'"'
        + (workbook.hidden.value(index) ? QStringLiteral(" (ukryty)") : QString());
}

// A sheet that cannot be scored is named, and so is the way to another.
[[noreturn]] void failOnSheet(
    const Error& error, const Options& options, const QByteArray& input, int sheetIndex)
{
    // A CSV file has no sheet to name, so its error goes on unchanged.
    if (!isWorkbookFile(input))
        throw error;
    Workbook workbook;
    try {
        workbook = readWorkbookSheets(input);
    } catch (const Error&) {
        throw error; // the file itself, not one of its sheets
    }
    // The marker has to become a real index before the sheet's name can be looked up.
    const int index = sheetIndex == ActiveSheet ? workbook.activeSheet : sheetIndex;
    QString message
        = QStringLiteral("arkusz %1: %2").arg(sheetName(workbook, index), error.message());
    // The other sheets are offered only when there are some. The wording depends on whether the
    // user chose this sheet with the option or got the one the workbook opens on.
    if (workbook.sheetNames.size() > 1)
        message += QStringLiteral("; %1 opcją -a \"nazwa\" (arkusze skoroszytu: %2)")
                       .arg(options.sheetGiven ? QStringLiteral("wybierz inny arkusz")
                                               : QStringLiteral("to arkusz, na którym skoroszyt "
                                                                "się otwiera; wybierz inny"),
                           sheetList(workbook));
    throw Error(message);
}

QString refusalSummary(const ScoredSheet& sheet)
{
    // The list of refusals holds the messages for rows and for cells together, so the cells are
    // what remains without the rows: 5 refusals with 2 refused rows leave 3 cells.
    const int rows = sheet.refusedRows;
    const int cells = int(sheet.refusals.size()) - rows;
    QString counts;
    if (rows == 0)
        counts = QStringLiteral("odrzucone komórki: %1").arg(cells);
    else if (cells == 0)
        counts = QStringLiteral("odrzucone wiersze: %1").arg(rows);
    else
        counts = QStringLiteral("odrzucone komórki: %1, wiersze: %2").arg(cells).arg(rows);
    return counts + QStringLiteral("; ich punkty są puste");
}

} // namespace

// The options described here are handled in parseArguments and the exit statuses in runScorer; a
// change there has to be made in both the Polish and the English half of this text.
QString scorerHelp()
{
    return QStringLiteral(
        "Użycie: kamt-punkty [-a ARKUSZ] [-o WYNIK.csv] [WYNIKI.csv|.ods|.xlsx | -]\n"
        "\n"
        "Liczy punkty (0-6) według norm kalkulatora KAMT dla całego arkusza wyników.\n"
        "Czyta tabelę CSV (separator ;, , lub tabulator, z nagłówka albo z pierwszego\n"
        "wiersza \"sep=;\"; UTF-8 lub Windows-1250) albo arkusz skoroszytu .ods lub .xlsx\n"
        "(rozpoznany po zawartości; liczby takie, jakie są zapisane, nie zaokrąglone do\n"
        "wyświetlenia) z pliku albo, gdy go nie podano lub podano -, ze standardowego\n"
        "wejścia. Pisze tę samą tabelę z kolumną \"<test> pkt\" po każdej kolumnie wyniku\n"
        "na standardowe wyjście albo do pliku podanego po -o (zapisanego w całości albo\n"
        "wcale): CSV w kodowaniu i z separatorem wejścia, a ze skoroszytu CSV w UTF-8\n"
        "z separatorem ; i przecinkiem dziesiętnym, jak czyta go polski arkusz. Kolumny\n"
        "punktów z wcześniejszego liczenia (zaraz po kolumnie wyniku) są zastąpione nowymi.\n"
        "\n"
        "Kolumny (nazwy w nagłówku, który może mieć wiersze tytułu nad sobą; wielkość\n"
        "liter i polskie znaki bez znaczenia, jednostka w nawiasie dozwolona):\n"
        "  Wiek                       wiek w latach albo grupa wiekowa: \"12 lat i młodsi\",\n"
        "                             \"13, 14 i 15 lat\", \"16 lat i starsi\"\n"
        "  Reakcja prosta, Reakcja złożona\n"
        "                             czas w sekundach (0,287), nie w milisekundach\n"
        "  Piórkowski, Krzyżowy, Podzielność uwagi, Orientacja - postrzeganie\n"
        "Inne kolumny przechodzą bez zmian. Liczby z przecinkiem lub kropką, większe\n"
        "od zera; czas reakcji krótszy niż 10 s. Wynik nieosiągalny (poniżej połowy\n"
        "najlepszego progu norm, a w Podzielności uwagi i Orientacji powyżej jego\n"
        "dwukrotności) jest odrzucony.\n"
        "\n"
        "  -a, --arkusz ARKUSZ\n"
        "              arkusz skoroszytu (nazwa lub numer od 1); bez niej ten, na\n"
        "              którym skoroszyt się otwiera (aktywny, a gdy jest ukryty,\n"
        "              pierwszy widoczny); ukryty arkusz tylko wybrany tą opcją\n"
        "  -o PLIK     zapisz wynik do PLIKU (nie może to być plik wejściowy)\n"
        "  -h, --help  ta pomoc\n"
        "\n"
        "Kod wyjścia: 0 wszystko policzone; 1 niektóre komórki lub wiersze odrzucone\n"
        "albo kolumna o nazwie podobnej do testu pominięta (opisane na standardowym\n"
        "wyjściu błędów, ich punkty puste); 2 nic nie zapisano.\n"
        "\n"
        "Usage: kamt-punkty [-a SHEET] [-o SCORED.csv] [RESULTS.csv|.ods|.xlsx | -]\n"
        "\n"
        "Scores a whole sheet of KAMT results (points 0-6) with the norms of the KAMT\n"
        "calculator. Reads a CSV table (separator ;, , or tab, taken from the header or\n"
        "from a first line \"sep=;\"; UTF-8 or Windows-1250) or a sheet of an .ods or .xlsx\n"
        "workbook (told by its content; numbers as stored, not as rounded for display)\n"
        "from the file or, if none or - is given, from standard input. Writes the same\n"
        "table with a \"<test> pkt\" column after each result column to standard output or\n"
        "to the file given after -o (written whole or not at all): CSV in the input's\n"
        "encoding and separator, and from a workbook CSV in UTF-8 with ; and a decimal\n"
        "comma, as a Polish spreadsheet reads it. Points columns of an earlier scoring\n"
        "(right after their result column) are replaced by the new ones.\n"
        "\n"
        "Columns (header names, title rows may stand above the header; case and Polish\n"
        "letters do not matter, a unit in brackets may follow):\n"
        "  Wiek                       age in years, or the age group: \"12 lat i młodsi\",\n"
        "                             \"13, 14 i 15 lat\", \"16 lat i starsi\"\n"
        "  Reakcja prosta, Reakcja złożona\n"
        "                             time in seconds (0,287), not in milliseconds\n"
        "  Piórkowski, Krzyżowy, Podzielność uwagi, Orientacja - postrzeganie\n"
        "Other columns pass through unchanged. Numbers with a decimal comma or point,\n"
        "above zero; reaction times below 10 s. A result no one can reach (below half\n"
        "the best threshold of the norms, for Podzielność uwagi and Orientacja above\n"
        "twice it) is refused.\n"
        "\n"
        "  -a, --arkusz SHEET\n"
        "              the workbook's sheet (name or number from 1); without it the one\n"
        "              the workbook opens on (the active one, or the first visible one\n"
        "              when that is hidden); a hidden sheet only when chosen so\n"
        "  -o FILE     write the result to FILE (never the input file)\n"
        "  -h, --help  this help\n"
        "\n"
        "Exit status: 0 all scored; 1 some cells or rows refused, or a column named like a\n"
        "test left out (reported on standard error, their points left empty); 2 nothing\n"
        "written.\n");
}

int runScorer(const QStringList& arguments, QIODevice& standardInput, QIODevice& standardOutput,
    QIODevice& standardError)
{
    // Stands before the message in the handler at the end, so it lives outside the try. It stays
    // empty while the arguments are parsed and the input is read, because those errors name their
    // own file where there is one.
    QString source;
    try {
        const Options options = parseArguments(arguments);
        if (options.help) {
            // Help goes to standard output as the result asked for; if it cannot be written, the
            // Error leads to status 2 like any other.
            writeStandardOutput(scorerHelp().toUtf8(), standardOutput);
            return 0;
        }
        const auto* inputFile = qobject_cast<const QFileDevice*>(&standardInput);
        // An explicit "-" skips this check, so results can still be typed in at a terminal.
        if (!options.inputGiven && inputFile && isTerminal(*inputFile)) {
            sayUsage(standardError);
            return 2;
        }
        // Done before anything is read or written, so a refusal leaves both files as they were.
        refuseOutputOverInput(options, standardInput);
        const QByteArray input = readInput(options.input, standardInput);
        // Messages about the sheet name its file; a failed write names its own.
        if (options.input != StandardStream)
            source = nativeName(options.input) + QStringLiteral(": ");
        const int sheetIndex = chosenSheet(options, input);
        ScoredSheet sheet;
        SheetSource read;
        // The inner try covers just the reading and scoring of the sheet, whose errors gain the
        // sheet's name. failOnSheet does not return, so after this block both read and sheet are
        // filled.
        try {
            read = readSheetSource(input, sheetIndex);
            sheet = scoreSource(read);
        } catch (const Error& error) {
            failOnSheet(error, options, input, sheetIndex);
        }
        // Takes the input's name over for the messages about the sheet and leaves source empty for
        // the handler. A failed write is then reported under the output's name alone, not as a
        // fault of the input file.
        QString sheetSource = std::exchange(source, QString());
        // A hidden sheet is scored only when chosen; its messages say which it is.
        if (read.isHidden()) {
            const QString name = read.sheetNames.value(read.sheetIndex);
            say(standardError,
                sheetSource
                    + QStringLiteral("arkusz \"%1\" jest ukryty w skoroszycie; liczony, bo wybrano "
                                     "go opcją -a")
                          .arg(name));
            // Later messages then begin, for example, with: klasa.ods: arkusz "Stare" (ukryty):
            sheetSource += QStringLiteral("arkusz \"%1\" (ukryty): ").arg(name);
        }
        // Warnings and refusals go out before the write, so they are seen even if the write then
        // fails.
        for (const QString& warning : sheet.warnings)
            say(standardError, sheetSource + warning);
        for (const QString& refusal : sheet.refusals)
            say(standardError, sheetSource + refusal);
        writeOutput(options.output, sheet.bytes, standardOutput);
        // Comes after the write, because it speaks of points left empty in a result that must
        // exist by then.
        if (!sheet.refusals.isEmpty())
            say(standardError, sheetSource + refusalSummary(sheet));
        // A warning alone also gives 1, though no summary line is written for it.
        return sheet.refusals.isEmpty() && sheet.warnings.isEmpty() ? 0 : 1;
    } catch (const Error& error) {
        // Catches Error alone; an exception of another kind passes through to the caller.
        say(standardError, source + error.message());
        return 2;
    }
}
