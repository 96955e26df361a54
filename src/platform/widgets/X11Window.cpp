#include "X11Window.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRegion>
#include <QWidget>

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

// The screen number of DISPLAY (":0.1" is screen 1).
int displayScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const auto dot = display.lastIndexOf('.');
    const auto colon = display.lastIndexOf(':');
    return dot > colon ? display.mid(dot + 1).toInt() : 0;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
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

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool windowManagerSupports(xcb_connection_t* connection, xcb_atom_t feature)
{
    const std::vector<xcb_atom_t> features
        = atomList(connection, rootOf(connection), internAtom(connection, "_NET_SUPPORTED"));
    return std::find(features.begin(), features.end(), feature) != features.end();
}

void sendToRoot(xcb_connection_t* connection, const xcb_client_message_event_t& message)
{
    xcb_send_event(connection, 0, rootOf(connection),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
}

} // namespace

void keepOutOfTaskbar(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netWmState = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> wanted{
        internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};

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
        sendToRoot(connection, message);
    }
    xcb_flush(connection);
}

bool startWindowManagerMove(QWidget& window, const QPoint& pressGlobal)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const xcb_atom_t moveResize = internAtom(connection, "_NET_WM_MOVERESIZE");
    if (moveResize == XCB_ATOM_NONE || !windowManagerSupports(connection, moveResize))
        return false;

    // The window manager can only take the pointer once this client lets go of
    // the grab that the button press started.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Root coordinates are device pixels.
    const QPoint root = (QPointF(pressGlobal) * window.devicePixelRatioF()).toPoint();
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(root.x());
    message.data.data32[1] = static_cast<std::uint32_t>(root.y());
    message.data.data32[2] = 8; // _NET_WM_MOVERESIZE_MOVE
    message.data.data32[3] = 1; // the left button
    message.data.data32[4] = 1; // from a normal application
    sendToRoot(connection, message);
    xcb_flush(connection);
    return true;
}

bool compositorActive()
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const std::string selection = "_NET_WM_CM_S" + std::to_string(displayScreen());
    const xcb_atom_t atom = internAtom(connection, selection.c_str());
    if (atom == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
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
        // Window pixels are device-independent; the server counts device pixels.
        const qreal ratio = window.devicePixelRatioF();
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& r : *region) {
            const QRect device((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
            rectangles.push_back({static_cast<std::int16_t>(device.x()), static_cast<std::int16_t>(device.y()),
                static_cast<std::uint16_t>(device.width()), static_cast<std::uint16_t>(device.height())});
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
