// Wine's own share of a key's way to a Windows program: a bare Win32 program (no Qt, none of
// the kit's code) with a focused window pumped by its main thread and raw keyboard input read
// by a time-critical thread of its own, as the reaction program reads it. For each key press it
// prints "KEY <microseconds of the performance counter>", read as the first thing on arrival;
// Esc ends it. The timing probe compares these moments with its own sighting of each key.
#include <windows.h>

#include <cstdio>

namespace {

long long nowMicroseconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return counter.QuadPart / frequency.QuadPart * 1000000
        + counter.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

bool isKeyPress(LPARAM handle)
{
    RAWINPUT input;
    UINT size = sizeof input;
    if (GetRawInputData(
            reinterpret_cast<HRAWINPUT>(handle), RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER))
        == UINT(-1))
        return false;
    return input.header.dwType == RIM_TYPEKEYBOARD && !(input.data.keyboard.Flags & RI_KEY_BREAK);
}

DWORD WINAPI readRawKeys(void*)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    const HWND window = CreateWindowExW(
        0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const RAWINPUTDEVICE keyboard { 1, 6, RIDEV_INPUTSINK, window };
    if (!window || !RegisterRawInputDevices(&keyboard, 1, sizeof keyboard)) {
        std::printf("FAILED raw input: error %lu\n", GetLastError());
        std::fflush(stdout);
        return 1;
    }
    std::printf("READY\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        const long long arrival = nowMicroseconds();
        if (message.message == WM_INPUT && isKeyPress(message.lParam)) {
            std::printf("KEY %lld\n", arrival);
            std::fflush(stdout);
        }
        DispatchMessageW(&message);
    }
    return 0;
}

LRESULT CALLBACK handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_KEYDOWN && wParam == VK_ESCAPE) || message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = handle;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"WineRawKeys";
    RegisterClassW(&windowClass);
    // The whole screen, as the test screen covers it: the key goes to it also where the X
    // server's focus follows the pointer (no window manager).
    const HWND window = CreateWindowExW(0, L"WineRawKeys", L"wine_raw_keys", WS_POPUP | WS_VISIBLE,
        0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
        nullptr, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    CreateThread(nullptr, 0, readRawKeys, nullptr, 0, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
