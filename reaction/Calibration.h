#pragma once

// The arithmetic and the console lines of the timer standardization: how many ticks of the
// millisecond counter pass in one second of the wall clock, and how well that coefficient
// matches the clock afterwards. Every number keeps the order of operations of the original
// program, so that the printed digits come out the same.

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

constexpr int CalibrationMeasurements = 5;

// The tick count of a measurement: the 32-bit counter difference read as signed, so that a
// wrap of the counter between the readings does no harm.
qint32 tickDifference(quint32 k0, quint32 k1);

// The clock time between two wall-clock readings in seconds, to the millisecond. Minutes,
// hours and days count too: a long measurement is measured whole.
double clockSeconds(const QDateTime& t0, const QDateTime& t1);

// A measurement during which the clock or the counter did not move on (a key already pending,
// a key pressed at once, the clock set back) gives no ratio and no length worth using.
bool measurementTooShort(double seconds, qint32 ticks);

// Ticks per clock second of one measurement; only for a measurement that is not too short.
double ticksPerSecond(qint32 ticks, double seconds);

struct RatioSummary
{
    double median;
    double mean3; // mean of the three middle ratios
};
RatioSummary summarizeRatios(const std::array<double, CalibrationMeasurements>& ratios);

// Only a coefficient above zero, against a middle mean above zero, can be checked and used.
bool coefficientUsable(const RatioSummary& summary);
// The median as a percentage of the middle mean; 100 when they are equal.
double correctness(const RatioSummary& summary);

// The length of a verification measurement by the tick counter, in seconds.
double tickSeconds(qint32 ticks, double coefficient);
// The deviation in percent of the clock total from the tick total; none when the tick total
// is not above zero.
std::optional<double> verificationError(double sumS, double sumT);

// Console lines; numbers use `separator` as their decimal separator.
QString standardizationHeading();
QString standardizationPrompt(int i);
QString tooShortLine();
QString ratioLine(double ratio, QChar separator);
// The median, the middle mean, then the correctness and the coefficient, or, when the
// coefficient is not usable, why and the verdict.
QStringList summaryLines(const RatioSummary& summary, QChar separator);
QStringList verificationHeading();
QString verificationPrompt(int i);
QString verificationLine(double seconds, qint32 ticks, double coefficient, QChar separator);
QStringList verdictLines(std::optional<double> error, QChar separator);
QString interruptedLine();
