#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, read once. Raises Error with the system's reason, the file named
// in the system's own form ("nie można otworzyć pliku C:\klasa.xlsx: ..."), for a file that
// cannot be opened (also a folder) or read to its end. The message begins in lower case, to
// follow a program's name or to be made a sentence by the caller.
QByteArray readFileBytes(const QString& path);
