#pragma once

#include <QFile>
#include <QIODevice>
#include <memory>

// The process's standard input, output and error as Qt devices. Input and output carry bytes
// as they are: on Windows they are switched out of the C library's text mode, which would turn
// every LF written into CR LF and end a read at the first Ctrl-Z byte. What goes to a Windows
// console (output or error) is written as wide text, so that the Polish letters of UTF-8 (or
// Windows-1250) text show right under any console code page; to a pipe or a file it goes as the
// bytes written, error with the system's line ends.
class StandardStreams
{
public:
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    // False if one of them cannot be opened.
    bool open();

    QFile& input() { return m_input; }
    QIODevice& output() { return m_outputConsole ? *m_outputConsole : m_output; }
    QIODevice& error() { return m_errorConsole ? *m_errorConsole : m_error; }

private:
    QFile m_input;
    QFile m_output;
    QFile m_error;
    // Writers to a console, where output or error is one (Windows only).
    std::unique_ptr<QIODevice> m_outputConsole;
    std::unique_ptr<QIODevice> m_errorConsole;
};
