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

// Makes a dialog transient for its owner window, so that the window manager keeps it
// in front of the owner and treats both as one. Unlike a widget parent this leaves
// the owner's widgets as they are (a parented dialog makes some of them native
// windows). Nothing for no owner.
void keepInFrontOf(QWidget& dialog, QWidget* owner);

// Asks the window manager to move the window with the pointer, as if the drag had
// begun at pressGlobal, where the left button went down (EWMH _NET_WM_MOVERESIZE);
// the window's point under the press stays under the pointer. False when there is
// no X11 window manager that supports it.
bool startWindowManagerMove(QWidget& window, const QPoint& pressGlobal);

// Asks the window manager to show the window on the current desktop (EWMH
// _NET_WM_DESKTOP; a window on all desktops stays so) and to activate it
// (_NET_ACTIVE_WINDOW), both as a pager does on the user's behalf, so that focus
// stealing prevention lets a window the user asked for through a command come to
// the front. False when there is no X11 window manager that supports them.
bool activateOnCurrentDesktop(QWidget& window);

// The X screen a window is on: its root window and its number (n in ":0.n").
struct X11Screen {
    unsigned root = 0;
    int number = 0;
};
// Makes the window's platform window. Screen 0 off X11.
X11Screen x11ScreenOf(QWidget& window);

// Cuts the window to region, in the window's device pixels, through the X SHAPE
// extension; no region makes it a full rectangle again. Unlike QWidget::setMask it leaves Qt's
// painting unclipped, so the face is still copied as one rectangle. False on other
// platforms, where the caller uses QWidget::setMask.
bool setWindowShape(QWidget& window, const std::optional<QRegion>& region);

// Limits where the window takes pointer input, in the window's device pixels,
// leaving what it shows alone; no region takes the limit away. Does nothing on other platforms.
void setInputShape(QWidget& window, const std::optional<QRegion>& region);

} // namespace maruclock
