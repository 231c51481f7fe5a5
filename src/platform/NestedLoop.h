#pragma once

namespace kivo {

// Marks code that runs a nested event loop of ours (a wait, a sound played to its end, a box).
// The navigator deletes ended screens only when no such loop and no modal dialog is running, so
// the code of a screen that waits never returns into a deleted object.
class NestedLoop
{
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop &) = delete;
    NestedLoop &operator=(const NestedLoop &) = delete;

    static int depth();
};

} // namespace kivo
