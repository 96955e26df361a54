#include "ModalRecall.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace maruclock {

ModalRecall::ModalRecall(QWidget& owner) : QObject(&owner), m_Owner(owner)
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
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_BUTTON_PRESS)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
    if (modal != nullptr && modal != &m_Owner && m_Owner.internalWinId() != 0
        && press->event == static_cast<xcb_window_t>(m_Owner.internalWinId()))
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
