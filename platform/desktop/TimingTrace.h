#pragma once

#include <QLoggingCategory>

// The moments a reaction is timed by, written as they are taken: every key press noted on the
// clock's own connection, every key event the test screen handles and what it was matched to,
// every square's onset and how it was found. Off unless asked for with Qt's logging rules
// (QT_LOGGING_RULES="kamt.timing.debug=true"), as a tester or the benchmark does; moments in
// milliseconds of the monotonic clock.
Q_DECLARE_LOGGING_CATEGORY(lcTiming)

// A microTicks() moment as milliseconds with three decimals, for the trace.
inline QString traceMs(quint64 micros)
{
    return QString::number(double(micros) / 1000.0, 'f', 3);
}
