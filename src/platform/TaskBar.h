#pragma once

class QWidget;

namespace kivo {

// Keeps a top-level window out of the desktop's task bar and pager: each time it is shown, the
// window carries the window manager's skip-taskbar and skip-pager states. A window manager that
// ignores them, or a platform other than X11, lists the window as any other.
void keepOffTaskBar(QWidget *window);

} // namespace kivo
