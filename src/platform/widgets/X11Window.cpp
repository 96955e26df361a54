#include "X11Window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace maruclock {

xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

namespace {

// The atoms this file uses, interned together in one round trip on first use; the
// connection lives as long as the application.
enum AtomName : std::size_t {
    NetWmState,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmStateSticky,
    NetWmWindowType,
    NetWmWindowTypeUtility,
    NetWmMoveResize,
    NetSupported,
    NetSupportingWmCheck,
    NetWmName,
    Utf8String,
    NetWmDesktop,
    NetCurrentDesktop,
    NetActiveWindow,
    NetWmUserTime,
    NetWmUserTimeWindow,
    ServerTimeProbe,
    kAtomCount
};

xcb_atom_t atom(xcb_connection_t* connection, AtomName name)
{
    static const std::array<xcb_atom_t, kAtomCount> atoms = [connection] {
        constexpr std::array<const char*, kAtomCount> names{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY",
            "_NET_WM_MOVERESIZE",
            "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_DESKTOP", "_NET_CURRENT_DESKTOP", "_NET_ACTIVE_WINDOW",
            "_NET_WM_USER_TIME", "_NET_WM_USER_TIME_WINDOW", "_MARUCLOCK_SERVER_TIME"};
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

void setAtomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
    const std::vector<xcb_atom_t>& atoms)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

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

bool isMapped(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    return mapped;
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
    if (feature == XCB_ATOM_NONE)
        return false;
    const std::vector<xcb_atom_t> features = atomList(connection, root, atom(connection, NetSupported));
    return std::find(features.begin(), features.end(), feature) != features.end();
}

// The window manager's name, as it gives it on its check window (EWMH
// _NET_SUPPORTING_WM_CHECK); empty without one.
std::string windowManagerName(xcb_connection_t* connection, xcb_window_t root)
{
    std::string name;
    const auto checkCookie = xcb_get_property(connection, 0, root, atom(connection, NetSupportingWmCheck),
        XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* check = xcb_get_property_reply(connection, checkCookie, nullptr);
    if (check != nullptr && check->format == 32 && xcb_get_property_value_length(check) >= 4) {
        const xcb_window_t checkWindow = *static_cast<const xcb_window_t*>(xcb_get_property_value(check));
        const auto nameCookie = xcb_get_property(connection, 0, checkWindow, atom(connection, NetWmName),
            atom(connection, Utf8String), 0, 64);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, nameCookie, nullptr);
        if (reply != nullptr && reply->format == 8)
            name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        free(reply);
    }
    free(check);
    return name;
}

// Whether the window manager tiles normal windows: EWMH has no word for it, so
// those known to are named (wlroots names the window manager of every wlroots
// compositor's Xwayland so, sway's among them).
bool windowManagerTiles(xcb_connection_t* connection, xcb_window_t root)
{
    const std::string name = windowManagerName(connection, root);
    return name == "i3" || name == "wlroots wm";
}

// Sends the window manager an EWMH client message of the given type about window.
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
    const std::array<std::uint32_t, 5>& data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, rootOf(connection, window),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
}

// Who asks, in the EWMH messages that name a source.
constexpr std::uint32_t kFromApplication = 1;
constexpr std::uint32_t kFromPager = 2;

// Adds states to a window's _NET_WM_STATE, keeping those it has; the window manager
// reads the property when the window is mapped.
void addStatesBeforeMap(xcb_connection_t* connection, xcb_window_t window, std::span<const xcb_atom_t> wanted)
{
    const xcb_atom_t netWmState = atom(connection, NetWmState);
    std::vector<xcb_atom_t> states = atomList(connection, window, netWmState);
    for (const xcb_atom_t state : wanted) {
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    setAtomList(connection, window, netWmState, states);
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

    if (!isMapped(connection, id)) {
        addStatesBeforeMap(connection, id, wanted);
    } else {
        constexpr std::uint32_t kAdd = 1;
        sendToWindowManager(connection, id, netWmState, {kAdd, wanted[0], wanted[1], kFromApplication, 0});
    }
    xcb_flush(connection);
}

void showOnAllDesktops(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t sticky = atom(connection, NetWmStateSticky);
    addStatesBeforeMap(connection, id, {&sticky, 1});
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, atom(connection, NetWmDesktop), XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    xcb_flush(connection);
}

bool askToFloat(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (!windowManagerTiles(connection, rootOf(connection, id)))
        return false;
    // Qt writes the window type again whenever the window flags change (always on
    // top does), from the flags and this property of its xcb platform: the utility
    // type's bit there keeps the type.
    constexpr int kQtXcbUtilityType = 0x20;
    window.windowHandle()->setProperty("_q_xcb_wm_window_type", kQtXcbUtilityType);
    // And until then, the type Qt wrote at the window's making, with the utility
    // type first, as Qt writes it with that property.
    const xcb_atom_t windowType = atom(connection, NetWmWindowType);
    const xcb_atom_t utility = atom(connection, NetWmWindowTypeUtility);
    std::vector<xcb_atom_t> types = atomList(connection, id, windowType);
    if (std::find(types.begin(), types.end(), utility) == types.end()) {
        types.insert(types.begin(), utility);
        setAtomList(connection, id, windowType, types);
        xcb_flush(connection);
    }
    return true;
}

void keepInFrontOf(QWidget& dialog, QWidget* owner)
{
    if (owner == nullptr)
        return;
    // Centred where the owner is rather than on the primary screen.
    dialog.setScreen(owner->screen());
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
    const xcb_atom_t moveResize = atom(connection, NetWmMoveResize);
    if (!windowManagerSupports(connection, rootOf(connection, id), moveResize))
        return false;

    // The window manager can only take the pointer once this client lets go of
    // the grab that the button press started.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Root coordinates are device pixels.
    const QPoint pressDevice = (QPointF(pressGlobal) * window.devicePixelRatioF()).toPoint();
    constexpr std::uint32_t kMove = 8;
    constexpr std::uint32_t kLeftButton = 1;
    sendToWindowManager(connection, id, moveResize,
        {static_cast<std::uint32_t>(pressDevice.x()), static_cast<std::uint32_t>(pressDevice.y()), kMove, kLeftButton,
            kFromApplication});
    xcb_flush(connection);
    return true;
}

namespace {

// Fetches the X server's time of now for a window of the program: appends nothing
// to a property of the window, which the server answers with a PropertyNotify
// carrying its time (ICCCM's way to a timestamp without a user event). Reports the
// time once, then deletes itself; lives as the window's child, so it goes with it.
class ServerTimeRequest : public QObject, private QAbstractNativeEventFilter {
public:
    using Arrived = std::function<void(xcb_timestamp_t)>;

    ServerTimeRequest(QWidget& window, Arrived arrived)
        : QObject(&window), m_Window(static_cast<xcb_window_t>(window.winId())), m_Arrived(std::move(arrived))
    {
        xcb_connection_t* connection = x11Connection();
        QCoreApplication::instance()->installNativeEventFilter(this);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, m_Window, atom(connection, ServerTimeProbe),
            XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(connection);
    }

    ~ServerTimeRequest() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || m_Done)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != m_Window || notify->atom != atom(x11Connection(), ServerTimeProbe))
            return false;
        m_Done = true;
        // Not from within Qt's event handling: the answer may call into Qt.
        QMetaObject::invokeMethod(this, [this, time = notify->time] {
            m_Arrived(time);
            deleteLater();
        }, Qt::QueuedConnection);
        return false;
    }

    xcb_window_t m_Window;
    Arrived m_Arrived;
    bool m_Done = false;
};

xcb_window_t defaultRoot(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

void activateNow(QWidget& window, xcb_timestamp_t time)
{
    xcb_connection_t* connection = x11Connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootOf(connection, id);

    const xcb_atom_t wmDesktop = atom(connection, NetWmDesktop);
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
    const auto current = cardinalProperty(connection, root, atom(connection, NetCurrentDesktop));
    const auto desktop = cardinalProperty(connection, id, wmDesktop);
    if (current && desktop && *desktop != kAllDesktops && *desktop != *current
        && windowManagerSupports(connection, root, wmDesktop))
        sendToWindowManager(connection, id, wmDesktop, {*current, kFromPager, 0, 0, 0});

    window.raise();
    const xcb_atom_t activeWindow = atom(connection, NetActiveWindow);
    if (windowManagerSupports(connection, root, activeWindow))
        sendToWindowManager(connection, id, activeWindow, {kFromPager, time, 0, 0, 0});
    else
        window.activateWindow();
    xcb_flush(connection);
}

} // namespace

void activateOnCurrentDesktop(QWidget& window)
{
    if (x11Connection() == nullptr) {
        window.raise();
        window.activateWindow();
        return;
    }
    new ServerTimeRequest(window, [window = QPointer<QWidget>(&window)](xcb_timestamp_t time) {
        if (window != nullptr && window->isVisible())
            activateNow(*window, time);
    });
}

void markNextMapNotByTheUser(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Qt keeps the time on a window of its own where the window manager reads it there.
    xcb_window_t timeWindow = id;
    const auto cookie = xcb_get_property(connection, 0, id, atom(connection, NetWmUserTimeWindow), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        timeWindow = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    constexpr std::uint32_t kNotByTheUser = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, timeWindow, atom(connection, NetWmUserTime),
        XCB_ATOM_CARDINAL, 32, 1, &kNotByTheUser);
    xcb_flush(connection);
}

bool windowManagerFocusesMappedWindows()
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const std::string name = windowManagerName(connection, defaultRoot(connection));
    return name.starts_with("IceWM") || name == "Fluxbox" || name == "Openbox";
}

unsigned activeX11Window()
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return 0;
    const auto cookie = xcb_get_property(connection, 0, defaultRoot(connection), atom(connection, NetActiveWindow),
        XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    xcb_window_t active = 0;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return active;
}

void activateX11Window(QWidget& ours, unsigned id)
{
    if (x11Connection() == nullptr || id == 0)
        return;
    new ServerTimeRequest(ours, [id](xcb_timestamp_t time) {
        xcb_connection_t* connection = x11Connection();
        sendToWindowManager(connection, id, atom(connection, NetActiveWindow), {kFromPager, time, 0, 0, 0});
        xcb_flush(connection);
    });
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
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (shape == nullptr || shape->present == 0)
        return false;
    std::vector<xcb_rectangle_t> rectangles;
    if (region) {
        for (const QRect& r : *region) {
            rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
        }
    } else {
        // The whole window as one rectangle as large as X windows grow, rather than
        // the shape taken away: mutter keeps showing a window whose shape was taken
        // away cut to its last shape, and xfwm4's compositor keeps taking its input
        // within the size it had then. The server clips the shape to the window.
        constexpr std::uint16_t kLargest = 32767;
        rectangles.push_back({0, 0, kLargest, kLargest});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
        static_cast<xcb_window_t>(window.winId()), 0, 0, static_cast<std::uint32_t>(rectangles.size()),
        rectangles.data());
    xcb_flush(connection);
    return true;
}

} // namespace

bool setWindowShape(QWidget& window, const std::optional<QRegion>& region)
{
    return setShape(window, XCB_SHAPE_SK_BOUNDING, region);
}

bool setInputShape(QWidget& window, const std::optional<QRegion>& region)
{
    return setShape(window, XCB_SHAPE_SK_INPUT, region);
}

} // namespace maruclock
