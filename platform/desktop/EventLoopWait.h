#pragma once

#include <QtGlobal>
#include <optional>

// Blocks in Qt's event loop until at least one event has been handled, or until the tick count
// reaches `deadline` where one is given (`now` is the tick count at the call): a precise timer
// wakes the loop then. Past the deadline it handles what is pending and returns at once. Every
// system's clock waits this way.
void waitInEventLoop(std::optional<quint32> deadline, quint32 now);
