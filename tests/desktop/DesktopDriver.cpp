/*
 * Drives and observes a desktop from outside, through command-line tools and X events, for tests
 * of how windows behave there. The desktop's name, read from the environment, decides how the
 * screen is pictured, how X positions map to it and how workspaces are switched. The typing window
 * is a separate xev process whose printed output is searched for key presses. The two event
 * recorders each hold their own X connection and select events on construction, so they must exist
 * before the action they observe; they take events in only while a caller waits.
 */
#include "DesktopDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>

namespace maruclock::test {

QString desktop()
{
    // An unset variable gives an empty string, which matches no name compared here, so the plain X
    // paths are taken.
    return QString::fromLocal8Bit(qgetenv("WITH_XVFB_DESKTOP"));
}

bool onWeston()
{
    return desktop() == QLatin1String("wayland-weston");
}

bool xtestReachesWindows()
{
    return !onWeston() && desktop() != QLatin1String("wayland-sway");
}

QImage desktopScreenshot()
{
    if (desktop() == QLatin1String("wayland-sway")) {
        QProcess grim;
        grim.start(QStringLiteral("grim"), {QStringLiteral("-")});
        grim.waitForFinished(10'000);
        return QImage::fromData(grim.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }
    if (!onWeston())
        return screenshot();
    const QTemporaryDir folder;
    QProcess shooter;
    // The tool is given no file name and the folder starts empty, so the only PNG found there is
    // this shot. The image is loaded before the folder is deleted on return.
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    shooter.waitForFinished(10'000);
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    if (shots.isEmpty())
        return {};
    return QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

QRect onScreen(const QRect& geometry)
{
    constexpr int kWestonFrameMargin = 32;
    // A window X reports at (432, 332) is looked for at (400, 300), its size unchanged.
    return onWeston() ? geometry.translated(-kWestonFrameMargin, -kWestonFrameMargin) : geometry;
}

QString activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")});
}

namespace {

// Waits until the screen shows the black typing window whole, at full size: what
// the window manager animates has ended.
void waitUntilShown(const QString& windowId)
{
    const QRect window = onScreen(geometryOf(windowId));
    waitUntil([&] {
        const QImage shot = desktopScreenshot();
        // Within the screen: the geometry i3 tells of a tile reaches past it.
        const QRect inside = window.intersected(shot.rect()).adjusted(4, 4, -4, -4);
        for (const QPoint corner : {inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
            if (!isNear(shot.pixelColor(corner), Qt::black))
                return false;
        }
        return true;
    }, 5000);
}

} // namespace

bool stackedAbove(const QString& upper, const QString& lower)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
        QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    // "_NET_CLIENT_LIST_STACKING: window id # 0x400007, 0xa00003", bottom first.
    QList<qulonglong> stacking;
    for (const QString& word : QString::fromLocal8Bit(xprop.readAllStandardOutput()).split(QLatin1Char(' '))) {
        // The ids are hexadecimal here but decimal from xdotool, so both sides are compared as
        // numbers: "0x400007," becomes 4194311.
        if (word.startsWith(QLatin1String("0x")))
            stacking << QString(word).remove(QLatin1Char(',')).toULongLong(nullptr, 16);
    }
    const qsizetype below = stacking.indexOf(lower.toULongLong());
    // An id missing from the list has index -1, so the answer is false whichever of the two is
    // missing.
    return below >= 0 && stacking.indexOf(upper.toULongLong()) > below;
}

void moveToAnotherWorkspace(const QString& windowId)
{
    if (desktop() == QLatin1String("i3")) {
        // i3 makes its workspaces as they are asked for, and tells of them alone.
        QProcess::execute(QStringLiteral("i3-msg"),
            {QStringLiteral("-q"), QStringLiteral("[id=%1] move container to workspace 2; workspace 2").arg(windowId)});
    } else {
        // EWMH counts desktops from 0, so 1 is the second workspace.
        xdotool({QStringLiteral("set_desktop_for_window"), windowId, QStringLiteral("1")});
        xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")});
    }
    // Both the desktop in view and the window's own must have changed, since the requests are
    // carried out by the window manager in its own time.
    waitUntil([&] {
        return xdotool({QStringLiteral("get_desktop")}) == QLatin1String("1")
            && xdotool({QStringLiteral("get_desktop_for_window"), windowId}) == QLatin1String("1");
    }, 5000);
    waitUntilShown(windowId);
}

TypingWindow::TypingWindow()
{
    m_Process.setProcessChannelMode(QProcess::MergedChannels);
    // The geometry centres the window on a 1280 × 1024 screen: (1280 - 400) / 2 = 440 and (1024 -
    // 240) / 2 = 392.
    m_Process.start(QStringLiteral("xev"),
        {QStringLiteral("-name"), QStringLiteral("typing"), QStringLiteral("-rv"), QStringLiteral("-geometry"),
            QStringLiteral("400x240+440+392"), QStringLiteral("-event"), QStringLiteral("keyboard")});
    waitUntil([this] {
        m_WindowId = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^typing$")}).section(QLatin1Char('\n'), 0, 0);
        return !m_WindowId.isEmpty();
    }, 10'000);
    // A window moved to another workspace while mutter still zooms it in stays
    // undrawn there.
    waitUntilShown(m_WindowId);
}

TypingWindow::~TypingWindow()
{
    m_Process.kill();
    m_Process.waitForFinished(5000);
}

void TypingWindow::activate() const
{
    // With --sync xdotool returns only once the window is active, so a caller can check the active
    // window straight afterwards.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_WindowId});
}

int TypingWindow::keysReceived()
{
    // Without an event loop the process reads its output only when asked to wait.
    m_Process.waitForReadyRead(0);
    // The whole output is kept and counted again each time, so an event line split between two
    // reads still counts. The result is a total since the start; callers compare it with an
    // earlier one.
    m_Output += m_Process.readAll();
    return static_cast<int>(m_Output.count("KeyPress event"));
}

namespace {

// Waits up to timeoutMs for an event on connection and hands each to handle, until
// done() holds.
void pumpEvents(xcb_connection_t* connection, int timeoutMs, const std::function<bool()>& done,
    const std::function<void(const xcb_generic_event_t&)>& handle)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        // The short limit lets done() and the timer be checked again, and also picks up events
        // that xcb had already read into its queue, for which the socket no longer signals.
        poll(&descriptor, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(*event);
            // Each event is freed after handle returns, so handle must copy whatever it keeps.
            free(event);
        }
    }
}

// Events start to come once the server has taken the mask.
void selectEvents(xcb_connection_t* connection, xcb_window_t window, std::uint32_t mask)
{
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    // The server handles a connection's requests in order, so the reply to this otherwise unneeded
    // query proves that the mask is in force.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

MapEvents::MapEvents(const QString& windowId) : m_Connection(xcb_connect(nullptr, nullptr))
{
    selectEvents(m_Connection, windowId.toUInt(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

MapEvents::~MapEvents()
{
    xcb_disconnect(m_Connection);
}

int MapEvents::unmaps(int atLeast, int timeoutMs)
{
    waitFor(m_Unmaps, atLeast, timeoutMs);
    return m_Unmaps;
}

int MapEvents::maps(int atLeast, int timeoutMs)
{
    waitFor(m_Maps, atLeast, timeoutMs);
    return m_Maps;
}

void MapEvents::waitFor(const int& count, int atLeast, int timeoutMs)
{
    // count refers to one of the two members updated below, so done() sees each change. Both are
    // updated whichever is awaited: a map that arrives during a wait for an unmap is already
    // counted when maps() is called.
    pumpEvents(m_Connection, timeoutMs, [&] { return count >= atLeast; }, [this](const xcb_generic_event_t& event) {
        // The top bit marks events sent by another client; without it the type compares equal
        // either way.
        const int type = event.response_type & 0x7f;
        m_Unmaps += type == XCB_UNMAP_NOTIFY;
        m_Maps += type == XCB_MAP_NOTIFY;
    });
}

WindowManagerRequests::WindowManagerRequests() : m_Connection(xcb_connect(nullptr, nullptr))
{
    // EWMH requests go to the root window under the substructure masks. Any number of clients may
    // select the notify mask, whereas the redirect mask belongs to the window manager alone.
    selectEvents(m_Connection, xcb_setup_roots_iterator(xcb_get_setup(m_Connection)).data->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

WindowManagerRequests::~WindowManagerRequests()
{
    xcb_disconnect(m_Connection);
}

std::vector<WindowManagerRequests::Request> WindowManagerRequests::of(const char* type, int timeoutMs)
{
    xcb_intern_atom_reply_t* interned = xcb_intern_atom_reply(m_Connection,
        xcb_intern_atom(m_Connection, 0, static_cast<std::uint16_t>(strlen(type)), type), nullptr);
    const xcb_atom_t wanted = interned != nullptr ? interned->atom : 0;
    free(interned);
    const auto matching = [&] {
        std::vector<Request> found;
        // Received requests are never removed, so those of other types stay available to later
        // calls, and a repeated call returns the earlier matches again.
        for (const Request& request : m_Received) {
            if (request.type == wanted)
                found.push_back(request);
        }
        return found;
    };
    pumpEvents(m_Connection, timeoutMs, [&] { return !matching().empty(); }, [this](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return;
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        Request request{message.window, message.type, {}};
        std::memcpy(request.data, message.data.data32, sizeof request.data);
        m_Received.push_back(request);
    });
    return matching();
}

} // namespace maruclock::test
