#pragma once

namespace kivo {

// Pauses the program for a number of milliseconds while the event loop runs (screens repaint),
// with the input gate held unless holdInput is false: mouse and keyboard dropped, except the keys
// a screen keeps, and no ScreenTimer handler runs (InputGate.h, ScreenTimer.h).
// Tests make waits instant with setInstant(true) or, for whole programs, the environment
// variable KIVO_WAIT_INSTANT=1; an instant wait moves TenthsTimer's manual clock on by its length.
class Wait
{
public:
    static void milliseconds(int ms, bool holdInput = true);
    static void seconds(int s, bool holdInput = true) { milliseconds(s * 1000, holdInput); }
    static void setInstant(bool on);
    static bool isInstant();
};

} // namespace kivo
