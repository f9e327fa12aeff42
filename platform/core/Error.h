#pragma once

#include <QString>
#include <stdexcept>

// The one kind of failure of the kit: a message text for the examiner.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
