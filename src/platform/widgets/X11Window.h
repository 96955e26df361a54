#pragma once

#include <optional>

class QPoint;
class QRegion;
class QWidget;

namespace maruclock {

// Keeps a top-level window out of the task bar and the pager by setting the EWMH
// states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER, which no Qt window
// flag sets. Before the window is mapped the states go into its property (Qt keeps
// states it does not manage when it maps the window); once mapped they are asked of
// the window manager. Does nothing on other platforms.
void keepOutOfTaskbar(QWidget& window);

// Asks the window manager to move the window with the pointer, as if the drag had
// begun at pressGlobal, where the left button went down (EWMH _NET_WM_MOVERESIZE);
// the window's point under the press stays under the pointer. False when there is
// no X11 window manager that supports it.
bool startWindowManagerMove(QWidget& window, const QPoint& pressGlobal);

// True when a compositing manager runs on the window's X screen (it owns the
// _NET_WM_CM_Sn selection), so translucent windows blend with what is below.
bool compositorActive(QWidget& window);

// Cuts the window to region, in window pixels, through the X SHAPE extension; no
// region makes it a full rectangle again. Unlike QWidget::setMask it leaves Qt's
// painting unclipped, so the face is still copied as one rectangle. False on other
// platforms, where the caller uses QWidget::setMask.
bool setWindowShape(QWidget& window, const std::optional<QRegion>& region);

// Limits where the window takes pointer input, in window pixels, leaving what it
// shows alone; no region takes the limit away. Does nothing on other platforms.
void setInputShape(QWidget& window, const std::optional<QRegion>& region);

} // namespace maruclock
