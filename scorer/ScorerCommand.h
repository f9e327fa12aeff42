#pragma once

#include <QIODevice>
#include <QStringList>

// The command line of kamt-punkty: reads a sheet from a file or standard input, scores it with
// scoreSheet and writes it to standard output or, whole or not at all, to the file named by -o.
// Refused cells are reported on standard error. Returns the exit status: 0 all scored, 1 some
// cells refused (the sheet is written all the same), 2 nothing written (bad use, unreadable
// file, a sheet that cannot be scored, failed write).
int runScorer(const QStringList& arguments, QIODevice& standardInput, QIODevice& standardOutput,
    QIODevice& standardError);

// The text of --help, in Polish and in English.
QString scorerHelp();
