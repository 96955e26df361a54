#include "ModalRecall.h"

#include "X11Window.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace maruclock {

namespace {

// The XInput 2 extension's major opcode, with which Qt takes the pointer's events
// where the server has it (their generic events carry it); 0 without it.
std::uint8_t xinputOpcode()
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return 0;
    constexpr std::string_view kName = "XInputExtension";
    const auto cookie = xcb_query_extension(connection, static_cast<std::uint16_t>(kName.size()), kName.data());
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const std::uint8_t opcode = reply != nullptr && reply->present != 0 ? reply->major_opcode : 0;
    free(reply);
    return opcode;
}

// The window a button went down in: from a core ButtonPress, or from an XInput 2
// XI_ButtonPress, whose event window lies 24 bytes in (after the generic event's
// header, the event type, the device, the time, the button and the root window).
std::optional<xcb_window_t> pressedWindow(const xcb_generic_event_t& event, std::uint8_t xinput)
{
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_BUTTON_PRESS)
        return reinterpret_cast<const xcb_button_press_event_t&>(event).event;
    constexpr std::uint16_t kXiButtonPress = 4;
    constexpr std::size_t kEventWindowOffset = 24;
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (type != XCB_GE_GENERIC || xinput == 0 || generic.extension != xinput || generic.event_type != kXiButtonPress)
        return std::nullopt;
    xcb_window_t window = 0;
    std::memcpy(&window, reinterpret_cast<const char*>(&event) + kEventWindowOffset, sizeof window);
    return window;
}

} // namespace

ModalRecall::ModalRecall(QWidget& owner) : QObject(&owner), m_Owner(owner), m_XinputOpcode(xinputOpcode())
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ModalRecall::~ModalRecall()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ModalRecall::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto pressed = pressedWindow(*static_cast<const xcb_generic_event_t*>(message), m_XinputOpcode);
    if (!pressed)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &m_Owner && m_Owner.internalWinId() != 0
        && *pressed == static_cast<xcb_window_t>(m_Owner.internalWinId()))
        bringToFront(*modal);
    return false;
}

void bringToFront(QWidget& dialog)
{
    if (dialog.isMinimized())
        dialog.showNormal();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace maruclock
