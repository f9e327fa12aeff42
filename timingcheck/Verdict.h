#pragma once

#include "CheckFigures.h"

#include <QString>
#include <vector>

// Whether the reaction times on this computer are true to 1 ms, and where not, each reason and
// what the examiner can do about it, in plain Polish.
struct Verdict
{
    struct Reason
    {
        QString what;
        QString todo;
    };
    std::vector<Reason> reasons; // none: exact to 1 ms

    bool exact() const { return reasons.empty(); }
    // The report's first line.
    QString headline() const;
};

// `separator`: the decimal separator of the numbers in the reasons.
Verdict verdictOf(const CheckFigures& figures, QChar separator);
