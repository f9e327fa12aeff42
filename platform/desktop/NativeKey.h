#pragma once

#include <QtGlobal>

class QKeyEvent;

// What the window system itself tells about a key press, beyond Qt's key code.
struct NativeKey
{
    // The physical key as a PC keyboard's scan code (set 1, the numbering Linux's input codes
    // follow too): Q 16, A 30, main-row 1 is 2, space 57. 0 where the event names no physical
    // key and for the keys that send the extended prefix (arrows, right Ctrl, keypad Enter).
    quint32 position = 0;
    // The system's own virtual-key code where it has one (Windows), else 0.
    quint16 virtualKey = 0;
};

// Read from the event as the platform this build is for fills it in.
NativeKey nativeKey(const QKeyEvent& event);
