#pragma once

#include <QChar>
#include <QList>
#include <QString>

struct Extremes
{
    double largest;
    double smallest;
    double middle; // the median for an odd count, the lower middle value for an even one
};

// Largest, smallest and middle of at least one value; the caller's sequence keeps its order.
Extremes MinMedianMax(QList<double> values);

enum class ReactionKind { Simple, Complex };

// Mean of all times and mean without one largest and one smallest, each cut toward zero to a
// whole millisecond. Times are whole milliseconds in seconds; at least three are needed.
struct RunMeans
{
    qint64 meanMs;
    qint64 trimmedMeanMs;
};
RunMeans runMeans(const QList<double>& times);

// The report of a run, lines separated by carriage returns. `errorCount` is shown for the
// complex reaction only.
QString runReportText(
    ReactionKind kind, const QList<double>& times, int errorCount, QChar separator);
