#pragma once

class QFile;

// Opens the process's standard input, output and error as QFiles. Input and output carry bytes
// as they are: on Windows they are switched out of the C library's text mode, which would turn
// every LF written into CR LF and end a read at the first Ctrl-Z byte. Error stays a text
// stream for the console. False if one of them cannot be opened.
bool openStandardStreams(QFile& input, QFile& output, QFile& error);
