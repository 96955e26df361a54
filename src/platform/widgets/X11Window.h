#pragma once

#include <optional>

class QPoint;
class QRegion;
class QWidget;
struct xcb_connection_t;

namespace maruclock {

// The application's connection to the X server; none off X11 (Wayland, offscreen).
xcb_connection_t* x11Connection();

// Keeps a top-level window out of the task bar and the pager by setting the EWMH
// states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER, which no Qt window
// flag sets. Before the window is mapped the states go into its property (Qt keeps
// states it does not manage when it maps the window); once mapped they are asked of
// the window manager. Does nothing on other platforms.
void keepOutOfTaskbar(QWidget& window);

// Shows a top-level window on every desktop (workspace) rather than on one, so that
// it appears on the desktop in view: EWMH _NET_WM_DESKTOP 0xFFFFFFFF and the state
// _NET_WM_STATE_STICKY, which some window managers read instead, both set in its
// properties before the window is shown. Does nothing on other platforms.
void showOnAllDesktops(QWidget& window);

// Under a tiling window manager (i3; sway and the other wlroots compositors through
// Xwayland), asks to let the window float at its own place and size, as a utility
// window (EWMH _NET_WM_WINDOW_TYPE_UTILITY), which they float. Stacking window
// managers are left the normal window: weston's shell crashes on a dialog in front
// of a utility window. Makes the platform window; before it is shown. True when it
// asked; false on other platforms.
bool askToFloat(QWidget& window);

// Makes a dialog transient for its owner window, so that the window manager keeps it
// in front of the owner and treats both as one, and puts it on the owner's screen.
// Unlike a widget parent this leaves the owner's widgets as they are (a parented
// dialog makes some of them native windows). Nothing for no owner.
void keepInFrontOf(QWidget& dialog, QWidget* owner);

// Asks the window manager to move the window with the pointer, as if the drag had
// begun at pressGlobal, where the left button went down (EWMH _NET_WM_MOVERESIZE);
// the window's point under the press stays under the pointer. False when there is
// no X11 window manager that supports it.
bool startWindowManagerMove(QWidget& window, const QPoint& pressGlobal);

// For a request of the user's that came through another program (a second start):
// shows the window on the current desktop (EWMH _NET_WM_DESKTOP; a window on all
// desktops stays so), raises it and activates it (_NET_ACTIVE_WINDOW), both as a
// pager does on the user's behalf, so that focus stealing prevention lets it come to
// the front. The request carries the X server's time of now, fetched first (a
// property change answered by the server), as window managers want a real timestamp.
// Without an X11 window manager that supports it, Qt's own raise and activation.
void activateOnCurrentDesktop(QWidget& window);

// Tells the window manager that the window's next map is none of the user's doing,
// so it is not to take the keyboard (EWMH _NET_WM_USER_TIME 0, until the user's next
// input in it); see keepKeyboardWhereItIs for the window managers that do all the
// same. Does nothing on other platforms.
void markNextMapNotByTheUser(QWidget& window);

// Whether the window manager gives the keyboard to windows it maps whatever
// _NET_WM_USER_TIME says (icewm and fluxbox to every one, openbox to one that comes
// back from minimised): EWMH has no word for it, so those known to are named.
bool windowManagerFocusesMappedWindows();
// The window that has the keyboard (EWMH _NET_ACTIVE_WINDOW), any program's; 0 for
// none and off X11.
unsigned activeX11Window();
// Gives the keyboard to window id, any program's, as a pager does on the user's
// behalf, with the server's time fetched through ours, a mapped window of this
// program's.
void activateX11Window(QWidget& ours, unsigned id);

// The X screen a window is on: its root window and its number (n in ":0.n").
struct X11Screen {
    unsigned root = 0;
    int number = 0;
};
// Makes the window's platform window. Screen 0 off X11.
X11Screen x11ScreenOf(QWidget& window);

// Cuts the window to region, in the window's device pixels, through the X SHAPE
// extension; no region makes it a whole rectangle again. Unlike QWidget::setMask it
// leaves Qt's painting unclipped, so the face is still copied as one rectangle.
// False off X11 and on a server without the extension: nothing was cut then.
bool setWindowShape(QWidget& window, const std::optional<QRegion>& region);

// Limits where the window takes pointer input, in the window's device pixels,
// leaving what it shows alone; no region takes the limit away. False, doing
// nothing, where setWindowShape cannot cut.
bool setInputShape(QWidget& window, const std::optional<QRegion>& region);

} // namespace maruclock
