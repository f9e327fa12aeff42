#include "clock/KeyConnectionWake.h"

#include "desktop/KeyTiming.h"

std::unique_ptr<KeyConnectionWake> KeyConnectionWake::make(
    KeyTiming& keys, std::function<quint64()> now)
{
    if (keys.socket() < 0)
        return nullptr;
    std::unique_ptr<KeyConnectionWake> wake(new KeyConnectionWake(keys.socket()));
    QObject::connect(&wake->m_notifier, &QSocketNotifier::activated,
        [&keys, now = std::move(now)] { keys.poll(now()); });
    return wake;
}

KeyConnectionWake::KeyConnectionWake(int socket)
    : m_notifier(socket, QSocketNotifier::Read)
{ }
