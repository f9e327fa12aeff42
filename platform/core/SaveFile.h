#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a file whole or not at all. A regular file (or a new one) is written into a
// temporary file beside it and renamed over it only when every byte is written and flushed; on
// any failure the earlier file stays as it was and nothing is left behind. A device or a pipe is
// written into as it is: a temporary file renamed over it would replace the device node, or leave
// the pipe's reader waiting. Raises Error with the Polish reason (a full disk, no permission, a
// folder) on failure; the caller names the file.
void writeFileWhole(const QString& path, const QByteArray& bytes);
