#include "RunReport.h"

#include "core/Error.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

qint64 toMilliseconds(double seconds)
{
    return std::llround(seconds * 1000);
}

} // namespace

Extremes MinMedianMax(QList<double> values)
{
    if (values.isEmpty())
        throw Error(QStringLiteral("No values"));
    std::sort(values.begin(), values.end(), std::greater<double>());
    return { values.front(), values.back(), values[values.size() / 2] };
}

RunMeans runMeans(const QList<double>& times)
{
    // Two means need at least three times; the menus never start shorter runs.
    if (times.size() < 3)
        throw Error(QStringLiteral("Za mało sygnałów do obliczenia średnich"));
    qint64 sum = 0;
    for (double t : times)
        sum += toMilliseconds(t);
    const Extremes extremes = MinMedianMax(times);
    const qint64 inner = sum - toMilliseconds(extremes.largest) - toMilliseconds(extremes.smallest);
    const qint64 n = times.size();
    return { sum / n, inner / (n - 2) };
}

QString runReportText(
    ReactionKind kind, const QList<double>& times, int errorCount, QChar separator)
{
    const auto number = [separator](double x) { return formatGeneral(x, separator); };
    const RunMeans means = runMeans(times);

    QString text = kind == ReactionKind::Simple ? QStringLiteral("REAKCJA PROSTA - wyniki")
                                                : QStringLiteral("REAKCJA ZŁOŻONA - wyniki");
    text += QStringLiteral("\r\rSygnałów: (%1)\r\rKolejne czasy:\r").arg(times.size());
    for (int i = 0; i < times.size(); ++i)
        text += QString::number(i + 1) + QStringLiteral(" >") + number(times[i]) + u'\r';
    text += QStringLiteral("\rŚrednia <min,max> ") + number(means.meanMs / 1000.0);
    text += QStringLiteral("\r\rŚrednia (min,max) ") + number(means.trimmedMeanMs / 1000.0);
    if (kind == ReactionKind::Complex)
        text += QStringLiteral("\r\rBłędów ") + QString::number(errorCount);
    return text;
}
