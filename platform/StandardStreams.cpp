/*
 * Wraps the C library's three streams in the caller's QFiles, whose closing leaves the streams
 * themselves open.
 */
#include "StandardStreams.h"

#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

bool openStandardStreams(QFile& input, QFile& output, QFile& error)
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Stops at the first failure, leaving the later files unopened.
    return input.open(stdin, QIODevice::ReadOnly) && output.open(stdout, QIODevice::WriteOnly)
        && error.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
}
