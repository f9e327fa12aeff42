#pragma once

#include <QStringList>

class QWidget;

// Which of the calls the timing of the test screen relies on work on this machine, one line
// each ("name: works", or "name: refused" with the reason): for the tester of a new system, and
// for a test that sees a change in what runs. `window`: a top-level window that has been shown.
QStringList probeTimingCalls(QWidget& window);
