#pragma once

#include "CheckFigures.h"
#include "Verdict.h"

#include <QString>
#include <vector>

// The check's report as the examiner reads, copies and saves it: the verdict on top, with each
// reason and what to do, the figures below; `answersMs`: the reaction times of the optional step
// with the space bar, if it was taken. Lines end with "\n".
QString reportText(const CheckFigures& figures, const Verdict& verdict,
    const std::vector<double>& answersMs, QChar separator);
