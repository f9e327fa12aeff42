#pragma once

// The name of a window class of the program's own whose windows do nothing of their own
// (DefWindowProc): for windows that only hold something, a swap chain or a raw-input
// registration. Registered on first use.
const wchar_t* plainWindowClass();
