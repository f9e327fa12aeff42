#include "TimingTrace.h"

Q_LOGGING_CATEGORY(lcTiming, "kamt.timing", QtInfoMsg)
