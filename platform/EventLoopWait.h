#pragma once

#include <QtGlobal>
#include <optional>

// Blocks in Qt's event loop until at least one event has been handled, or until `remaining`
// milliseconds have passed where given: a precise timer wakes the loop then. With no time left
// it handles what is pending and returns at once. Every system's clock waits this way.
void waitInEventLoop(std::optional<qint32> remaining);
