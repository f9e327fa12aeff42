/*
 * Works out how many counter ticks make a second and words the Polish lines that report it.
 * Differences of ticks and of clock times become ratios, which are reduced to a median and a
 * trimmed mean; the median is then the coefficient that turns ticks back into seconds for the
 * verification. The functions keep no state, and the dividing ones check nothing themselves,
 * except verificationError, so measurementTooShort and coefficientUsable have to be asked first.
 */
#include "Calibration.h"

#include "RunReport.h"
#include "core/NumberFormat.h"

#include <cmath>

namespace {

// The four summary labels are padded so that their numbers start in one column.
QString labelled(const QString& label, const QString& number)
{
    // Padding to 14 leaves one space after the longest label, "Współczynnik:" with 13 characters;
    // a longer label would not be cut but would shift its number.
    return label.leftJustified(14) + number;
}

const QString RepeatVerdict = QStringLiteral("Standaryzację czasu należy powtórzyć");

} // namespace

qint32 tickDifference(quint32 k0, quint32 k1)
{
    // Unsigned subtraction survives one wrap of the counter: from 4294967290 to 10 gives 16. A gap
    // of 2^31 ticks or more comes out negative.
    return static_cast<qint32>(k1 - k0);
}

double clockSeconds(const QDateTime& t0, const QDateTime& t1)
{
    const qint64 ms = t0.msecsTo(t1);
    return static_cast<double>(ms / 1000) + static_cast<double>(ms % 1000) / 1000;
}

bool measurementTooShort(double seconds, qint32 ticks)
{
    return seconds <= 0 || ticks <= 0;
}

double ticksPerSecond(qint32 ticks, double seconds)
{
    return double(ticks) / seconds;
}

RatioSummary summarizeRatios(const std::array<double, CalibrationMeasurements>& ratios)
{
    double sum = 0;
    for (double r : ratios)
        sum += r;
    const Extremes extremes = MinMedianMax(QList<double>(ratios.begin(), ratios.end()));
    // Dropping both extremes leaves three of five ratios, hence the 3: 98, 99, 100, 101, 110 give
    // (508 - 110 - 98) / 3 = 100.
    const double mean3 = (sum - extremes.largest - extremes.smallest) * 100 / 3 / 100;
    return { extremes.middle, mean3 };
}

bool coefficientUsable(const RatioSummary& summary)
{
    return summary.median > 0 && summary.mean3 > 0;
}

double correctness(const RatioSummary& summary)
{
    // The median as a percentage of the trimmed mean: 990 against 1000 gives 99.
    return summary.median * 1000 / summary.mean3 / 10;
}

double tickSeconds(qint32 ticks, double coefficient)
{
    return double(ticks) / coefficient;
}

std::optional<double> verificationError(double sumS, double sumT)
{
    // Written as a negation so that NaN is turned away along with zero and negative sums.
    if (!(sumT > 0))
        return std::nullopt;
    // Absolute deviation in percent: sums of 25.5 and 25 give 2.
    return std::fabs((sumS / 5) / (sumT / 5) * 100 - 100) * 100 / 100;
}

QString standardizationHeading()
{
    return QStringLiteral("Standaryzacja krótkich odcinków czasu");
}

QString standardizationPrompt(int i)
{
    return QStringLiteral("(%1) po ok. 10 sek. naciśnij [+]").arg(i);
}

QString tooShortLine()
{
    return QStringLiteral("Pomiar za krótki, powtórz go");
}

QString ratioLine(double ratio, QChar separator)
{
    return formatGeneral(ratio, separator);
}

QStringList summaryLines(const RatioSummary& summary, QChar separator)
{
    QStringList lines {
        labelled(QStringLiteral("Środkowa:"), formatFixed(summary.median, 2, separator)),
        labelled(QStringLiteral("Średnia:"), formatFixed(summary.mean3, 2, separator)),
    };
    // Returning here keeps correctness() from dividing by a zero mean.
    if (!coefficientUsable(summary))
        return lines << QStringLiteral("Nie można wyznaczyć współczynnika") << RepeatVerdict;
    return lines << labelled(
               QStringLiteral("Poprawność:"), formatFixed(correctness(summary), 2, separator))
                 << labelled(
                        QStringLiteral("Współczynnik:"), formatFixed(summary.median, 2, separator));
}

QStringList verificationHeading()
{
    return { QString(), QStringLiteral("Weryfikacja krótkich odcinków czasu") };
}

QString verificationPrompt(int i)
{
    return QStringLiteral("(%1) po ok. 5 sek. naciśnij [+]").arg(i);
}

QString verificationLine(double seconds, qint32 ticks, double coefficient, QChar separator)
{
    return formatGeneral(seconds * 100 / 100, separator) + u' '
        + formatGeneral(double(ticks) * 100 / coefficient / 100, separator);
}

QStringList verdictLines(std::optional<double> error, QChar separator)
{
    if (!error)
        return { QStringLiteral("Nie można wyznaczyć błędu"), RepeatVerdict };
    // An error of exactly 1 percent still passes.
    const QString verdict
        = *error > 1 ? RepeatVerdict : QStringLiteral("Standaryzacja zakończyła się pomyślnie");
    return { verdict, QStringLiteral("Błąd wynosi ") + formatGeneral(*error, separator) };
}

QString interruptedLine()
{
    return QStringLiteral("Standaryzacja przerwana");
}
