#pragma once

#include <chrono>

// The time a display server is given to answer a request the program waits on. One that has not
// answered by then is taken to be gone, and the wait gives up instead of hanging the program.
class AnswerDeadline
{
public:
    bool passed() const { return std::chrono::steady_clock::now() > m_limit; }

private:
    std::chrono::steady_clock::time_point m_limit
        = std::chrono::steady_clock::now() + std::chrono::seconds(2);
};
