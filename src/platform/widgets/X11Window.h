#pragma once

#include <optional>

class QRegion;
class QWidget;

namespace maruclock {

// Keeps a top-level window out of the task bar and the pager by setting the EWMH
// states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER, which no Qt window
// flag sets. Before the window is mapped the states go into its property (Qt keeps
// states it does not manage when it maps the window); once mapped they are asked of
// the window manager. Does nothing on other platforms.
void keepOutOfTaskbar(QWidget& window);

// True when a compositing manager runs on the X screen (it owns the
// _NET_WM_CM_Sn selection), so translucent windows blend with what is below.
bool compositorActive();

// Limits where the window takes pointer input, in window pixels, leaving what it
// shows alone; no region takes the limit away. Does nothing on other platforms.
void setInputShape(QWidget& window, const std::optional<QRegion>& region);

} // namespace maruclock
