// Benchmark of the stimulus data reader on generated data files of 10 KB, 1 MB and 10 MB.
//
// bench_parse [dir]
//     Writes the files into dir (default: a temporary folder), measures each in a child process
//     of its own, prints time and peak memory per file and checks that both grow linearly:
//     ten times the input may cost at most about ten times the time and the memory. Exits
//     non-zero when they do not.
// bench_parse --measure <file>
//     The child: reads the file as the program does, builds the reader from it once, and
//     prints "<read ms> <parse ms> <items> <baseline KB> <peak KB>". The parent keeps the
//     fastest of five children per file.
//
// Three shapes of file: "sections", laid out like dane.txt (labels, comments, short DATA lines);
// "one-line", a single label line whose DATA part holds every item; "keywords", the same with
// the keyword instead of each comma (a further keyword on a line separates items as a comma).
#include "BasicRead.h"
#include "core/AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <random>

namespace {

// Ten times the input may cost at most this much more than ten times the time or memory: room
// for the caches, which hold all of a small file's work but not a large one's.
constexpr double MaxGrowthPerTenfold = 1.5;

struct Size
{
    const char* name;
    qsizetype bytes;
};
const Size Sizes[]
    = { { "10 KB", 10 * 1024 }, { "1 MB", 1024 * 1024 }, { "10 MB", 10 * 1024 * 1024 } };

enum class Shape { Sections, OneLine, Keywords };

QByteArray generate(Shape shape, qsizetype bytes)
{
    std::mt19937 random(12345);
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    QByteArray text;
    text.reserve(bytes + 200);
    if (shape != Shape::Sections) {
        const QByteArray separator = shape == Shape::OneLine ? ", " : "DATA";
        text += "DaneReakcjaZlozona: DATA ";
        while (text.size() < bytes)
            text += QByteArray::number(below(6)) + separator + QByteArray::number(1 + below(9))
                + separator;
        return text + "\r\n";
    }
    for (int section = 0; text.size() < bytes; ++section) {
        text += "' Sekcja " + QByteArray::number(section) + ": opóźnienia i położenia bodźców\r\n";
        text += "DaneReakcja" + QByteArray::number(section) + ":\r\n";
        for (int line = 0; line < 4; ++line) {
            text += "DATA";
            for (int item = 0; item < 6; ++item)
                text += (item ? ",   " : " ") + QByteArray::number(below(10));
            text += "  ' wiersz " + QByteArray::number(line) + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// The process's peak resident memory (its high-water mark) in KB, from /proc. (getrusage would
// also count the memory of the parent the child was forked from.)
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Lowers the high-water mark to the memory in use now.
bool resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// One reader from one file in a fresh process. A small text parsed first takes the one-off
// costs of the first call (symbol binding, Qt's tables) out of the time; then the heap gives
// its free memory back, so that every size pays alike for fetching memory from the system.
// Time is processor time (user and system) of the process: other work on the machine leaves it
// alone, the page faults of new memory are in it.
int measure(const QString& path)
{
    {
        const TBasicRead warmUp(QString::fromLatin1(generate(Shape::Sections, 2000)));
    }
    malloc_trim(0);
    if (!resetPeakRss())
        return std::fprintf(stderr, "cannot reset the peak memory in /proc/self/clear_refs\n"), 2;
    const long baseline = peakRssKb();
    double start = cpuMs();
    const QString text = readAnsiTextFile(path);
    const double readMs = cpuMs() - start;
    start = cpuMs();
    const TBasicRead reader(text);
    const double parseMs = cpuMs() - start;
    std::printf("%.3f %.3f %lld %ld %ld\n", readMs, parseMs, (long long)reader.items().size(),
        baseline, peakRssKb());
    return 0;
}

struct Result
{
    qsizetype bytes = 0;
    double readMs = 0;
    double parseMs = 0;
    qsizetype items = 0;
    double memoryKb = 0; // peak resident memory above the child's own start
};

bool runChildOnce(const QString& path, Result& result)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { "--measure", path });
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_parse: measuring %s failed: %s\n", qPrintable(path),
            child.readAllStandardError().constData());
        return false;
    }
    long long items = 0;
    long baseline = 0, peak = 0;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lld %ld %ld",
            &result.readMs, &result.parseMs, &items, &baseline, &peak)
        != 5)
        return false;
    result.items = items;
    result.memoryKb = double(peak - baseline);
    return true;
}

// The fastest of several runs: the machine's other work only ever adds time.
bool runChild(const QString& path, Result& result)
{
    constexpr int Runs = 5;
    for (int i = 0; i < Runs; ++i) {
        Result run;
        if (!runChildOnce(path, run))
            return false;
        if (i == 0 || run.parseMs < result.parseMs) {
            result.readMs = run.readMs;
            result.parseMs = run.parseMs;
        }
        result.items = run.items;
        result.memoryKb = i == 0 ? run.memoryKb : std::min(result.memoryKb, run.memoryKb);
    }
    return true;
}

// Compares each size with the one before: the cost per byte may grow by no more than the
// allowance per tenfold of input (compounded over larger steps), for time and for memory alike.
bool linear(const char* shapeName, const std::vector<Result>& results)
{
    bool ok = true;
    for (size_t i = 1; i < results.size(); ++i) {
        const Result& a = results[i - 1];
        const Result& b = results[i];
        const double inputRatio = double(b.bytes) / a.bytes;
        const double allowance = std::pow(MaxGrowthPerTenfold, std::log10(inputRatio));
        const double time = b.parseMs / a.parseMs;
        const double memory = b.memoryKb / a.memoryKb;
        const bool good = time <= allowance * inputRatio && memory <= allowance * inputRatio;
        std::printf(
            "%-9s %5s -> %-5s  input x%-4.0f time x%-6.1f memory x%-6.1f (at most x%.0f)%s\n",
            shapeName, Sizes[i - 1].name, Sizes[i].name, inputRatio, time, memory,
            allowance * inputRatio, good ? "" : "  NOT LINEAR");
        ok = ok && good;
    }
    return ok;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void printResult(const char* shapeName, const Size& size, const Result& r)
{
    std::printf("%-9s %-6s %9lld %8lld %9.2f %9.2f %8.1f %9.1f %8.1f\n", shapeName, size.name,
        (long long)r.bytes, (long long)r.items, r.readMs, r.parseMs, r.parseMs * 1e6 / r.bytes,
        r.memoryKb / 1024, r.memoryKb * 1024 / r.bytes);
    std::fflush(stdout);
}

int compare(const QString& dirPath)
{
    struct ShapeInfo
    {
        Shape shape;
        const char* name;
    };
    const ShapeInfo shapes[] = { { Shape::Sections, "sections" }, { Shape::OneLine, "one-line" },
        { Shape::Keywords, "keywords" } };

    std::printf("%-9s %-6s %9s %8s %9s %9s %8s %9s %8s\n", "shape", "size", "bytes", "items",
        "read ms", "parse ms", "ns/byte", "memory MB", "mem/byte");
    std::vector<std::pair<const char*, std::vector<Result>>> all;
    for (const ShapeInfo& shape : shapes) {
        std::vector<Result> results;
        for (const Size& size : Sizes) {
            const QString path = QDir(dirPath).filePath(
                QStringLiteral("dane-%1-%2.txt").arg(shape.name).arg(size.bytes));
            if (!writeFile(path, generate(shape.shape, size.bytes))) {
                std::fprintf(stderr, "bench_parse: cannot write %s\n", qPrintable(path));
                return 2;
            }
            Result result;
            result.bytes = QFileInfo(path).size();
            if (!runChild(path, result))
                return 2;
            printResult(shape.name, size, result);
            results.push_back(result);
        }
        all.emplace_back(shape.name, results);
    }

    std::printf("\ngrowth of parse time and peak memory against the input:\n");
    bool ok = true;
    for (const auto& [name, results] : all)
        ok = linear(name, results) && ok;
    std::printf("%s\n", ok ? "linear: yes" : "linear: NO");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--measure"))
        return measure(args[1]);
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))) {
        std::fprintf(stderr, "usage: bench_parse [dir] | bench_parse --measure <file>\n");
        return 2;
    }
    if (args.size() == 1)
        return compare(args[0]);
    QTemporaryDir dir;
    return compare(dir.path());
}
