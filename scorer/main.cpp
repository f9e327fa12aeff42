#include "ScorerCommand.h"
#include "StandardStreams.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile standardInput;
    QFile standardOutput;
    QFile standardError;
    if (!openStandardStreams(standardInput, standardOutput, standardError))
        return 2;
    return runScorer(app.arguments().mid(1), standardInput, standardOutput, standardError);
}
