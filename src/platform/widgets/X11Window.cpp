#include "X11Window.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace maruclock {

namespace {

xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atoms this file uses, interned together in one round trip on first use; the
// connection lives as long as the application.
enum AtomName : std::size_t {
    NetWmState,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmMoveResize,
    NetSupported,
    NetWmDesktop,
    NetCurrentDesktop,
    NetActiveWindow,
    kAtomCount
};

xcb_atom_t atom(xcb_connection_t* connection, AtomName name)
{
    static const std::array<xcb_atom_t, kAtomCount> atoms = [connection] {
        constexpr std::array<const char*, kAtomCount> names{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_MOVERESIZE", "_NET_SUPPORTED", "_NET_WM_DESKTOP",
            "_NET_CURRENT_DESKTOP", "_NET_ACTIVE_WINDOW"};
        std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies {};
        for (std::size_t i = 0; i < kAtomCount; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(names[i])), names[i]);
        std::array<xcb_atom_t, kAtomCount> interned {};
        for (std::size_t i = 0; i < kAtomCount; ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            interned[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            free(reply);
        }
        return interned;
    }();
    return atoms[name];
}

// The atoms of a window's ATOM-list property, such as _NET_WM_STATE.
std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    free(reply);
    return atoms;
}

// The root window of the screen a window is on, which need not be the first screen
// of the display (":0.1").
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply != nullptr ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    free(reply);
    return root;
}

// The number of the screen whose root this is (n in ":0.n").
int screenNumberOf(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0; xcb_screen_next(&it), ++number) {
        if (it.data->root == root)
            return number;
    }
    return 0;
}

bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const std::vector<xcb_atom_t> features = atomList(connection, root, atom(connection, NetSupported));
    return std::find(features.begin(), features.end(), feature) != features.end();
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t root, const xcb_client_message_event_t& message)
{
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
}

} // namespace

void keepOutOfTaskbar(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netWmState = atom(connection, NetWmState);
    const std::array<xcb_atom_t, 2> wanted{
        atom(connection, NetWmStateSkipTaskbar), atom(connection, NetWmStateSkipPager)};

    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    const bool mapped = attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    if (!mapped) {
        std::vector<xcb_atom_t> states = atomList(connection, id, netWmState);
        for (const xcb_atom_t atom : wanted) {
            if (std::find(states.begin(), states.end(), atom) == states.end())
                states.push_back(atom);
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
            static_cast<std::uint32_t>(states.size()), states.data());
    } else {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netWmState;
        message.data.data32[0] = 1; // _NET_WM_STATE_ADD
        message.data.data32[1] = wanted[0];
        message.data.data32[2] = wanted[1];
        message.data.data32[3] = 1; // from a normal application
        sendToRoot(connection, rootOf(connection, id), message);
    }
    xcb_flush(connection);
}

void keepInFrontOf(QWidget& dialog, QWidget* owner)
{
    if (owner == nullptr)
        return;
    dialog.winId();
    owner->winId();
    dialog.windowHandle()->setTransientParent(owner->windowHandle());
}

bool startWindowManagerMove(QWidget& window, const QPoint& pressGlobal)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    const xcb_atom_t moveResize = atom(connection, NetWmMoveResize);
    if (moveResize == XCB_ATOM_NONE || !windowManagerSupports(connection, root, moveResize))
        return false;

    // The window manager can only take the pointer once this client lets go of
    // the grab that the button press started.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Root coordinates are device pixels.
    const QPoint pressDevice = (QPointF(pressGlobal) * window.devicePixelRatioF()).toPoint();
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(pressDevice.x());
    message.data.data32[1] = static_cast<std::uint32_t>(pressDevice.y());
    message.data.data32[2] = 8; // _NET_WM_MOVERESIZE_MOVE
    message.data.data32[3] = 1; // the left button
    message.data.data32[4] = 1; // from a normal application
    sendToRoot(connection, root, message);
    xcb_flush(connection);
    return true;
}

namespace {

std::optional<std::uint32_t> cardinalProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<std::uint32_t> value;
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL
        && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

} // namespace

bool activateOnCurrentDesktop(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    constexpr std::uint32_t kFromPager = 2;
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

    const xcb_atom_t wmDesktop = atom(connection, NetWmDesktop);
    const auto current = cardinalProperty(connection, root, atom(connection, NetCurrentDesktop));
    const auto desktop = cardinalProperty(connection, id, wmDesktop);
    if (current && desktop && *desktop != kAllDesktops && *desktop != *current
        && windowManagerSupports(connection, root, wmDesktop)) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = wmDesktop;
        message.data.data32[0] = *current;
        message.data.data32[1] = kFromPager;
        sendToRoot(connection, root, message);
    }

    const xcb_atom_t activeWindow = atom(connection, NetActiveWindow);
    if (activeWindow == XCB_ATOM_NONE || !windowManagerSupports(connection, root, activeWindow)) {
        xcb_flush(connection);
        return false;
    }
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = activeWindow;
    message.data.data32[0] = kFromPager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    sendToRoot(connection, root, message);
    xcb_flush(connection);
    return true;
}

X11Screen x11ScreenOf(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return {};
    const xcb_window_t root = rootOf(connection, static_cast<xcb_window_t>(window.winId()));
    return {root, screenNumberOf(connection, root)};
}

namespace {

bool setShape(QWidget& window, xcb_shape_kind_t kind, const std::optional<QRegion>& region)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (!region) {
        // A null mask restores the default: the whole window.
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& r : *region) {
            rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
        }
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
            static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
    return true;
}

} // namespace

bool setWindowShape(QWidget& window, const std::optional<QRegion>& region)
{
    return setShape(window, XCB_SHAPE_SK_BOUNDING, region);
}

void setInputShape(QWidget& window, const std::optional<QRegion>& region)
{
    setShape(window, XCB_SHAPE_SK_INPUT, region);
}

} // namespace maruclock
