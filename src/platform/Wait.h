#pragma once

namespace kivo {

// Pauses the program for a number of milliseconds while the event loop runs (screens repaint),
// with the input gate held (mouse and keyboard dropped) unless holdInput is false.
// Tests make waits instant with setInstant(true) or, for whole programs, the environment
// variable KIVO_WAIT_INSTANT=1.
class Wait
{
public:
    static void milliseconds(int ms, bool holdInput = true);
    static void seconds(int s, bool holdInput = true) { milliseconds(s * 1000, holdInput); }
    static void setInstant(bool on);
    static bool isInstant();
};

} // namespace kivo
