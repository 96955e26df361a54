/*
 * Interns the screen's compositor selection, subscribes to its owner changes through XFixes, and
 * then reads the current owner as the starting state. From there the native event filter keeps
 * that state up to date and calls the callback on a real change. The starting state is not
 * reported, so the owner reads it with active().
 */
#include "CompositorWatch.h"

#include "X11Window.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

namespace maruclock {

CompositorWatch::CompositorWatch(QWidget& window, Changed changed) : QObject(&window), m_Changed(std::move(changed))
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const X11Screen screen = x11ScreenOf(window);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen.number);
    // The 0 asks the server to create the atom if it is missing, so the watch also works before
    // any compositor has run.
    xcb_intern_atom_reply_t* interned = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    m_Selection = interned != nullptr ? interned->atom : 0;
    free(interned);
    if (m_Selection == 0)
        return;

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (xfixes != nullptr && xfixes->present != 0) {
        // The extension serves a client only once it has said which version it speaks.
        free(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        m_FirstEvent = xfixes->first_event;
        xcb_xfixes_select_selection_input(connection, screen.root, m_Selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Read after subscribing: a change just before this is in the answer, and a later one arrives
    // as an event. The other order would leave a gap.
    m_Active = ownerExists();
}

CompositorWatch::~CompositorWatch()
{
    if (m_FirstEvent != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositorWatch::ownerExists() const
{
    xcb_connection_t* connection = x11Connection();
    xcb_get_selection_owner_reply_t* reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_Selection), nullptr);
    // A failed request counts as no owner.
    const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != m_FirstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != m_Selection)
        return false;
    // A destroyed owner window or a closed client leaves the selection without an owner.
    const bool active = notify->owner != XCB_WINDOW_NONE;
    // One compositor taking over directly from another changes the owner but not the state, so
    // nothing is reported.
    if (active != m_Active) {
        m_Active = active;
        m_Changed(active);
    }
    return false;
}

} // namespace maruclock
