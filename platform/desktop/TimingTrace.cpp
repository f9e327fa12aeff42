#include "desktop/TimingTrace.h"

Q_LOGGING_CATEGORY(lcTiming, "kamt.timing", QtInfoMsg)
