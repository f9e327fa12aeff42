#include "RunConditions.h"

// Linux's high-resolution timers wake a waiting process within microseconds of its deadline at
// any time, and the timed key wait raises its own priority (RealtimePriority): nothing to ask.
struct RunConditions::Held
{ };

RunConditions::RunConditions() = default;

RunConditions::~RunConditions() = default;
