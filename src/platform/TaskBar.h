#pragma once

class QWidget;

namespace kivo {

// Keeps a top-level window out of the desktop's task bar and pager: each time it is shown, the
// window carries the window manager's skip-taskbar and skip-pager states. A window manager that
// ignores them, or a platform other than X11, lists the window as any other.
//
// Such a window belongs to the window it stands over, as a dialog does (WM_TRANSIENT_FOR): its
// parent's window, or else the program's backdrop. The window manager then keeps it above that
// window and gives it the keyboard back when a box over it closes; a window kept off the task bar
// that belonged to nobody would lose both to the backdrop. Call before the window is first shown.
void keepOffTaskBar(QWidget *window);

// The program's backdrop: the window behind every screen, which the windows kept off the task bar
// stand over when they have no parent (nullptr: none). It has nothing to type into, so it never
// takes the keyboard: a window manager passes it over and gives the keyboard to the screen on top
// when a box closes, even one that prefers a window on the task bar (the backdrop is listed there).
// Call before the window is first shown.
void setBackdrop(QWidget *window);
QWidget *backdrop();

// Called when a box over the window has closed. A window manager that finds no window it likes to
// give the keyboard to when a box closes (xfwm4, with the backdrop refusing it) may give it to none:
// for a short while after, should the desktop's active window become none while the window is
// shown, the window takes the keyboard back. A desktop that made another program's window active
// keeps it.
void takeKeyboardBackAfterBox(QWidget *window);

} // namespace kivo
