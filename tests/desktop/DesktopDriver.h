#pragma once

#include "gui/GuiDriver.h"

#include <QImage>
#include <QProcess>
#include <QString>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace maruclock::test {

// The desktop scripts/with-xvfb started the test on: "openbox", "xfwm4-compositor",
// "mutter", "i3", "wayland-weston", ...
QString desktop();
bool onWeston();
// Whether input made with XTEST reaches the windows: weston's Xwayland ends on it,
// sway's drops it.
bool xtestReachesWindows();

// What the screen shows. Under weston and sway the compositor's own picture (weston's
// screenshooter, enabled by with-xvfb; grim), since the root window of a rootless
// Xwayland shows nothing of the windows.
QImage desktopScreenshot();

// Where the screen shows a window that X puts at geometry (xdotool's). Weston puts
// an X11 window 32 pixels (its shadow's margin) inside a frame window, and shows
// the frame window's corner where the window asked to be.
QRect onScreen(const QRect& geometry);

// The window manager's active window (EWMH _NET_ACTIVE_WINDOW), as xdotool prints
// window ids; empty for none.
QString activeWindow();

// The window manager stacks window upper above window lower (EWMH
// _NET_CLIENT_LIST_STACKING); ids as xdotool prints them.
bool stackedAbove(const QString& upper, const QString& lower);

// Moves a window to the second workspace and shows that one, as a user who goes to
// another workspace with the application in use: EWMH requests, or i3's commands.
void moveToAnotherWorkspace(const QString& windowId);

// A plain X client that takes the keyboard when activated and counts the keys it
// gets: the application the user is typing in. Black, it covers the middle of a
// 1280 × 1024 screen, where the dialogs open.
class TypingWindow {
public:
    TypingWindow();
    ~TypingWindow();

    QString windowId() const { return m_WindowId; }
    // Activated through the window manager, as a click on it would.
    void activate() const;
    int keysReceived();

private:
    QProcess m_Process;
    QString m_WindowId;
    QByteArray m_Output;
};

// Counts the times a window is unmapped and mapped again, from its start on.
class MapEvents {
public:
    explicit MapEvents(const QString& windowId);
    ~MapEvents();

    // After waiting up to timeoutMs for the count to reach at least `atLeast`.
    int unmaps(int atLeast, int timeoutMs);
    int maps(int atLeast, int timeoutMs);

private:
    void waitFor(const int& count, int atLeast, int timeoutMs);

    xcb_connection_t* m_Connection;
    int m_Unmaps = 0;
    int m_Maps = 0;
};

// Records the EWMH requests that clients send to the window manager (client
// messages to the root window), from its start on.
class WindowManagerRequests {
public:
    WindowManagerRequests();
    ~WindowManagerRequests();

    struct Request {
        std::uint32_t window;
        std::uint32_t type; // the message's atom
        std::uint32_t data[5];
    };
    // Those of type (an atom name) received so far, after waiting up to timeoutMs
    // for at least one.
    std::vector<Request> of(const char* type, int timeoutMs);

private:
    xcb_connection_t* m_Connection;
    std::vector<Request> m_Received;
};

} // namespace maruclock::test
