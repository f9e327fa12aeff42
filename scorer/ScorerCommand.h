#pragma once

#include <QIODevice>
#include <QStringList>

// The command line of kamt-punkty: reads a sheet from a file or standard input, scores it with
// scoreSheet and writes it to standard output or, whole or not at all, to the file named by -o
// (a device or a pipe named there is written into as it is). Refused cells and rows, and columns
// left out for a name that only resembles a test's, are reported on standard error. Returns the
// exit status: 0 all scored, 1 some cells or rows refused or a column left out (the sheet is
// written all the same), 2 nothing written (bad use, no file and a terminal for standard input,
// unreadable file, a sheet that cannot be scored, any byte not written).
//
// Standard input and output may be any devices; where they are files (QFileDevice), standard
// input is checked for a terminal and for being the output file, and standard output is flushed
// and checked.
int runScorer(const QStringList& arguments, QIODevice& standardInput, QIODevice& standardOutput,
    QIODevice& standardError);

// The text of --help, in Polish and in English.
QString scorerHelp();
