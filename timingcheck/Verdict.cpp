#include "Verdict.h"

#include "core/NumberFormat.h"

#include <QStringList>
#include <cmath>

namespace {

// Beyond these the times are no longer true to 1 ms.
constexpr double MostFrameSdMs = 0.5;
constexpr double MostMissedShare = 0.02;
constexpr double MostGridMs = 1.0;
constexpr double MostTimerWaitMs = 2.0;
constexpr double MostRefreshDeviation = 0.05;

const QString CloseOthers = QStringLiteral("zamknij inne programy na czas badania");
const QString NativeRefresh
    = QStringLiteral("ustaw w ustawieniach ekranu natywną rozdzielczość i częstotliwość "
                     "odświeżania monitora");

QString onsetTodo(DesktopKind desktop)
{
    switch (desktop) {
    case DesktopKind::Windows:
        return QStringLiteral("uruchom program bezpośrednio na Windows 10 lub 11 (nie przez "
                              "pulpit zdalny ani Wine) i zaktualizuj sterownik karty graficznej");
    case DesktopKind::X11:
    case DesktopKind::X11Composited:
    case DesktopKind::XWayland:
        return QStringLiteral("użyj serwera Xorg z rozszerzeniem Present");
    case DesktopKind::Wayland:
        return QStringLiteral("użyj pulpitu, którego kompozytor podaje czas klatki "
                              "(GNOME, KDE, Weston)");
    case DesktopKind::Other:
        break;
    }
    return QStringLiteral("uruchom program na zwykłym pulpicie (X11, Wayland, Windows)");
}

void judgeWays(const CheckFigures& figures, std::vector<Verdict::Reason>& reasons)
{
    const TimingWays& ways = figures.ways;
    if (!ways.onset.exact)
        reasons.push_back({ QStringLiteral("kwadrat mierzony sposobem „%1”, nie od klatki obrazu: "
                                           "czasy mogą być dłuższe o 0–1 klatkę, różnie w "
                                           "każdej próbie")
                                .arg(ways.onset.name),
            onsetTodo(ways.desktop.kind) });
    if (ways.onset.exact && ways.onsetFallbacks > 0)
        reasons.push_back({ QStringLiteral("dla %1 kwadratów system nie podał czasu klatki: "
                                           "zmierzono je zastępczo")
                                .arg(ways.onsetFallbacks),
            CloseOthers });
    if (!ways.keys.exact)
        reasons.push_back({ QStringLiteral("naciśnięcie mierzone sposobem „%1”, dopiero gdy "
                                           "program je obsłuży, nie gdy nadejdzie")
                                .arg(ways.keys.name),
            CloseOthers });
    // A bridge delays the handling of a key, which only a key timed when handled suffers from.
    if (figures.accessibility && !ways.keys.exact)
        reasons.push_back({ QStringLiteral("włączony most dostępności (czytnik ekranu, "
                                           "klawiatura ekranowa) opóźnia obsługę klawiszy"),
            QStringLiteral("wyłącz czytnik ekranu i klawiaturę ekranową na czas badania") });
    if (ways.desktop.kind == DesktopKind::X11Composited)
        reasons.push_back({ QStringLiteral("kompozytor okien pokazuje kwadrat swoją klatką, do "
                                           "jednej klatki później"),
            QStringLiteral("wyłącz efekty pulpitu (kompozycję okien) albo użyj sesji bez "
                           "kompozytora") });
    if (ways.desktop.kind == DesktopKind::XWayland)
        reasons.push_back({ QStringLiteral("program działa przez XWayland: kompozytor pokazuje "
                                           "kwadrat swoją klatką, do jednej klatki później"),
            QStringLiteral("zainstaluj pakiet qt6-wayland, by program działał wprost na "
                           "Waylandzie") });
}

// The frames say something only where their onsets are the frames' own starts.
void judgeFrames(
    const CheckFigures& figures, QChar separator, std::vector<Verdict::Reason>& reasons)
{
    if (!figures.ways.onset.exact)
        return;
    if (!figures.frames) {
        reasons.push_back({ QStringLiteral("za mało pokazanych klatek, by ocenić odświeżanie "
                                           "ekranu"),
            QStringLiteral("uruchom sprawdzenie ponownie, nie przełączając okien") });
        return;
    }
    const FrameFigures& frames = *figures.frames;
    if (frames.sdMs > MostFrameSdMs)
        reasons.push_back({ QStringLiteral("klatki nieregularne: odchylenie standardowe %1 ms")
                                .arg(formatFixed(frames.sdMs, 2, separator)),
            CloseOthers + QStringLiteral("; ") + NativeRefresh });
    if (frames.missed > MostMissedShare * (frames.onsets + frames.missed))
        reasons.push_back({ QStringLiteral("pominięte klatki: %1 na %2")
                                .arg(frames.missed)
                                .arg(frames.onsets + frames.missed),
            CloseOthers + QStringLiteral("; ") + NativeRefresh });
    if (frames.gridMs > MostGridMs)
        reasons.push_back(
            { QStringLiteral("początek kwadratu odbiega od rytmu klatek nawet o %1 ms")
                    .arg(formatFixed(frames.gridMs, 2, separator)),
                CloseOthers });
    if (figures.screenHz && *figures.screenHz > 0 && frames.periodMs > 0) {
        const double measuredHz = 1000 / frames.periodMs;
        if (std::abs(measuredHz - *figures.screenHz) > MostRefreshDeviation * *figures.screenHz)
            reasons.push_back({ QStringLiteral("ekran odświeża się %1 razy na sekundę, a system "
                                               "podaje %2")
                                    .arg(formatFixed(measuredHz, 1, separator),
                                        formatFixed(*figures.screenHz, 1, separator)),
                NativeRefresh });
    }
}

void judgeSystem(
    const CheckFigures& figures, QChar separator, std::vector<Verdict::Reason>& reasons)
{
    if (figures.timerWaitMs && *figures.timerWaitMs > MostTimerWaitMs)
        reasons.push_back({ QStringLiteral("zegar systemu zgrubny: czekanie 1 ms trwa %1 ms")
                                .arg(formatFixed(*figures.timerWaitMs, 1, separator)),
            CloseOthers + QStringLiteral("; w Windows ustaw plan zasilania „Wysoka wydajność”") });
    if (figures.priority == false)
        reasons.push_back({ QStringLiteral("system nie przyznał podwyższonego priorytetu: na "
                                           "zajętym komputerze naciśnięcie może być odczytane "
                                           "później"),
            CloseOthers + QStringLiteral(" (w Linuksie: zainstaluj pakiet rtkit)") });
}

} // namespace

QString Verdict::headline() const
{
    const QString start = QStringLiteral("Pomiar czasu na tym komputerze: ");
    if (exact())
        return start + QStringLiteral("dokładny do 1 ms");
    QStringList whats;
    for (const Reason& reason : reasons)
        whats << reason.what;
    return start + QStringLiteral("przybliżony: ") + whats.join(QStringLiteral("; "));
}

Verdict verdictOf(const CheckFigures& figures, QChar separator)
{
    Verdict verdict;
    judgeWays(figures, verdict.reasons);
    judgeFrames(figures, separator, verdict.reasons);
    judgeSystem(figures, separator, verdict.reasons);
    return verdict;
}
