#pragma once

// Waits until the window system has carried out every drawing request sent so far, so that
// what was just painted is on the screen when this returns. Does nothing where the platform
// draws synchronously or offers no way to ask.
void syncDisplay();
