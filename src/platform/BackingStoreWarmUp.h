#pragma once

class QWidget;

namespace kivo {

// A full-screen window's first paint waits for the kernel to supply the memory of its backing store:
// 1280 fresh pages for a 1280x1024 screen, several milliseconds of page faults, more than drawing a
// black frame takes. Called from the window's first show event, this makes the backing store at once
// (the size the first paint would give it) and has a worker thread fault its pages in while the main
// thread is still showing the window (the window system's round trips, the accessibility bus); the
// first paint then finds the memory ready. Nothing is drawn here. The worker is joined before anything
// can replace or free that memory: at the window's first expose, resize or surface change, or its end.
void warmUpBackingStore(QWidget *window);

} // namespace kivo
