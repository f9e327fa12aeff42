#pragma once

#include <QString>

// The desktop's "open" action, fire and forget.
//
// A program (an executable file that the system can start) is started directly as a detached
// process with workingDir as its working folder and no arguments; any other file goes to the
// desktop's default application for its type, and workingDir plays no part. The path always
// travels as one argument: no shell ever sees it. A missing target or a file without an
// application is ignored; the call never waits for what it opened.
void shellOpen(const QString& target, const QString& workingDir);
