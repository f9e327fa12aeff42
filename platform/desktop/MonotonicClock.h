#pragma once

#include <QtGlobal>

// The system's monotonic clock in microseconds: the clock every reaction is timed on, and on
// Linux the clock of the display servers' key stamps and frame times. It never jumps with the
// wall clock.
quint64 monotonicMicros();
