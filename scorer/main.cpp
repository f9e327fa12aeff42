#include "ScorerCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile standardInput;
    QFile standardOutput;
    QFile standardError;
    if (!standardInput.open(stdin, QIODevice::ReadOnly)
        || !standardOutput.open(stdout, QIODevice::WriteOnly)
        || !standardError.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    return runScorer(app.arguments().mid(1), standardInput, standardOutput, standardError);
}
