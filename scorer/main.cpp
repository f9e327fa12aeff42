/*
 * Runs the scorer on the command-line arguments and standard streams, exiting with 2 if those
 * cannot be opened.
 */
#include "ScorerCommand.h"
#include "core/StandardStreams.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    StandardStreams streams;
    if (!streams.open())
        return 2;
    return runScorer(app.arguments().mid(1), streams.input(), streams.output(), streams.error());
}
