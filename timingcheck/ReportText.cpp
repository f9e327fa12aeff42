#include "ReportText.h"

#include "core/NumberFormat.h"

#include <QStringList>

namespace {

QString ms(double value, QChar separator)
{
    return formatFixed(value, 2, separator) + QStringLiteral(" ms");
}

QString wayLine(
    const QString& label, const TimingWay& way, const QString& exact, const QString& estimate)
{
    return label + way.name + QStringLiteral(" (") + (way.exact ? exact : estimate)
        + QStringLiteral(")");
}

QStringList verdictLines(const Verdict& verdict)
{
    QStringList lines { verdict.headline() };
    if (verdict.exact())
        return lines;
    lines << QString() << QStringLiteral("Co zrobić:");
    for (const Verdict::Reason& reason : verdict.reasons)
        lines << QStringLiteral("- ") + reason.what + QStringLiteral(": ") + reason.todo
                + QStringLiteral(".");
    return lines;
}

QStringList wayLines(const TimingWays& ways)
{
    QStringList lines;
    lines << QStringLiteral("Pulpit: ") + ways.desktop.name;
    lines << wayLine(QStringLiteral("Pomiar kwadratu: "), ways.onset,
        QStringLiteral("od klatki obrazu"), QStringLiteral("szacunek, nie od klatki"));
    lines << QStringLiteral("Kwadraty zmierzone zastępczo, bez czasu klatki od systemu: %1")
                 .arg(ways.onsetFallbacks);
    lines << wayLine(QStringLiteral("Pomiar naciśnięcia: "), ways.keys,
        QStringLiteral("przy nadejściu"), QStringLiteral("przy obsłudze"));
    if (ways.refused.empty()) {
        lines << QStringLiteral("Sposoby odrzucone: brak");
    } else {
        lines << QStringLiteral("Sposoby odrzucone:");
        for (const RefusedWay& way : ways.refused)
            lines << QStringLiteral("- ") + way.name + QStringLiteral(": ") + way.why;
    }
    return lines;
}

QStringList frameLines(const CheckFigures& figures, QChar separator)
{
    QStringList lines;
    const std::optional<FrameFigures>& frames = figures.frames;
    if (frames && !figures.ways.onset.exact) {
        // Estimated onsets follow the program's calls, not the display: figures of the frames
        // drawn from them would look measured and be wrong.
        lines << QStringLiteral("Klatki: %1 pokazanych; okresu, odchylenia i pominiętych klatek "
                                "nie zmierzono: kwadrat mierzony szacunkiem, nie od klatki obrazu")
                     .arg(frames->onsets);
        lines << QStringLiteral("Od wywołania do początku kwadratu: średnio %1, najwyżej %2")
                     .arg(ms(frames->latencyMs, separator), ms(frames->maxLatencyMs, separator));
    } else if (frames) {
        lines << QStringLiteral("Klatki: %1 pokazanych, okres %2, odchylenie %3, pominięte %4")
                     .arg(frames->onsets)
                     .arg(ms(frames->periodMs, separator), ms(frames->sdMs, separator))
                     .arg(frames->missed);
        lines << QStringLiteral("Odległość początku kwadratu od rytmu klatek: najwyżej ")
                + ms(frames->gridMs, separator);
        lines << QStringLiteral("Od wywołania do początku kwadratu: średnio %1, najwyżej %2")
                     .arg(ms(frames->latencyMs, separator), ms(frames->maxLatencyMs, separator));
    } else {
        lines << QStringLiteral("Klatki: za mało pomiarów");
    }
    lines << QStringLiteral("Odświeżanie ekranu według systemu: ")
            + (figures.screenHz
                    ? formatFixed(*figures.screenHz, 1, separator) + QStringLiteral(" Hz")
                    : QStringLiteral("nie podaje"));
    return lines;
}

QStringList systemLines(const CheckFigures& figures, QChar separator)
{
    QStringList lines;
    lines << QStringLiteral("Czekanie 1 ms trwa: ")
            + (figures.timerWaitMs ? ms(*figures.timerWaitMs, separator)
                                   : QStringLiteral("nie zmierzono"));
    lines << QStringLiteral("Podwyższony priorytet: ")
            + (!figures.priority        ? QStringLiteral("nie dotyczy")
                    : *figures.priority ? QStringLiteral("przyznany")
                                        : QStringLiteral("nieprzyznany"));
    lines << QStringLiteral("Most dostępności: ")
            + (figures.accessibility ? QStringLiteral("włączony") : QStringLiteral("wyłączony"));
    return lines;
}

} // namespace

QString reportText(const CheckFigures& figures, const Verdict& verdict,
    const std::vector<double>& answersMs, QChar separator)
{
    QStringList lines = verdictLines(verdict);
    lines << QString();
    lines << wayLines(figures.ways);
    lines << frameLines(figures, separator);
    lines << systemLines(figures, separator);
    if (!answersMs.empty()) {
        QStringList times;
        for (const double answer : answersMs)
            times << formatFixed(answer, 0, separator) + QStringLiteral(" ms");
        lines << QStringLiteral("Czasy reakcji na kwadrat: ") + times.join(QStringLiteral(", "));
    }
    return lines.join(u'\n') + u'\n';
}
