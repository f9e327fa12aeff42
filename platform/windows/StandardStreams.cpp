#include "core/StandardStreams.h"

#include "core/AnsiText.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// Writes text to a console as UTF-16 (WriteConsoleW): the console shows it in its own font
// whatever its code page, where UTF-8 bytes would show as wrong letters under code page 852.
// Each write is a whole text, decoded as UTF-8, or as Windows-1250 if it is not UTF-8.
class ConsoleWriter final : public QIODevice
{
public:
    explicit ConsoleWriter(HANDLE console)
        : m_console(console)
    { }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        const QString text = decodeAnsiText(QByteArray(data, size));
        qsizetype at = 0;
        while (at < text.size()) {
            // Bounded pieces: older consoles refuse a long write. No piece ends between the two
            // halves of a surrogate pair.
            qsizetype piece = std::min<qsizetype>(text.size() - at, 4096);
            if (piece > 1 && text[at + piece - 1].isHighSurrogate())
                --piece;
            DWORD written = 0;
            if (!WriteConsoleW(m_console, text.utf16() + at, DWORD(piece), &written, nullptr)
                || written == 0)
                return -1;
            at += qsizetype(written);
        }
        return size;
    }

private:
    HANDLE m_console;
};

// A console writer for the standard handle if it is a console; none for a pipe or a file.
std::unique_ptr<QIODevice> consoleWriter(DWORD standardHandle)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    // A console is a character device that has a console mode (Wine answers the mode for pipes).
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_CHAR
        || !GetConsoleMode(handle, &mode))
        return nullptr;
    auto writer = std::make_unique<ConsoleWriter>(handle);
    writer->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return writer;
}

} // namespace

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

bool StandardStreams::open()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (!m_input.open(stdin, QIODevice::ReadOnly) || !m_output.open(stdout, QIODevice::WriteOnly)
        || !m_error.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    m_outputConsole = consoleWriter(STD_OUTPUT_HANDLE);
    m_errorConsole = consoleWriter(STD_ERROR_HANDLE);
    return true;
}
