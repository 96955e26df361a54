#pragma once

class QWidget;

namespace maruclock {

// Keeps a top-level window out of the task bar and the pager by setting the EWMH
// states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER, which no Qt window
// flag sets. Before the window is mapped the states go into its property (Qt keeps
// states it does not manage when it maps the window); once mapped they are asked of
// the window manager. Does nothing on other platforms.
void keepOutOfTaskbar(QWidget& window);

} // namespace maruclock
