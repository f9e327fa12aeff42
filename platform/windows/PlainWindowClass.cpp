/*
 * Registers a bare window class on first call and returns its name.
 */
#include "windows/PlainWindowClass.h"

#include <windows.h>

const wchar_t* plainWindowClass()
{
    // A static's initialiser runs once even if two threads arrive together.
    static const wchar_t* const name = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KamtPlainWindow";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}
