#include "desktop/DisplaySync.h"

#include <windows.h>

void syncDisplay()
{
    // GDI batches the drawing calls of a thread; the flush hands Qt's last copy of the window
    // to the system before the clock is read. The desktop compositor then shows it at its next
    // frame, which no call of a windowed program can wait for.
    GdiFlush();
}
