#pragma once

// Real-time priority for a key wait that sleeps. The Windows build has no such wait yet: its
// keys come through Qt's messages and the wait reads them in turn, which a thread of real-time
// priority must not do. So nothing is raised.
class RealtimePriority
{
public:
    bool raised() const { return false; }
};
