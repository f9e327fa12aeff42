#pragma once

#include <QString>

class QFileDevice;

// What the system knows of an open stream (the standard input, say) beyond Qt's view of it.

// Whether the stream is an interactive terminal (a console on Windows).
bool isTerminal(const QFileDevice& stream);

// Whether the stream is a regular file that the path leads to as well, by any name (a hard or
// symbolic link, another spelling of the path).
bool isOpenFile(const QFileDevice& stream, const QString& path);
