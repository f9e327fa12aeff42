#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

class KeyTiming;

// Wakes the event loop when the key timing's own connection has something to read, and has the
// timing read it then, so that a press is noted as it arrives while the loop sleeps.
class KeyConnectionWake
{
public:
    // Nothing where the timing reads no connection of its own. `now`: the clock's reading, the
    // moment noted for what is read.
    static std::unique_ptr<KeyConnectionWake> make(KeyTiming& keys, std::function<quint64()> now);

private:
    explicit KeyConnectionWake(int socket);

    QSocketNotifier m_notifier;
};
