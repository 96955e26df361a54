#include "InputHold.h"

#include "X11Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace maruclock {

namespace {

// What Qt holds back from a window that a modal dialog blocks.
bool isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QWidget& owner) : QObject(&owner), m_Owner(owner)
{
}

InputHold::~InputHold()
{
    release();
}

void InputHold::hold(QWidget& dialog, std::function<void()> recalled)
{
    release();
    m_Dialog = &dialog;
    m_Recalled = std::move(recalled);
    m_Holding = true;
    // The application's filters see the events before every object's own filters
    // (the owner's drag among them).
    QCoreApplication::instance()->installEventFilter(this);
}

void InputHold::release()
{
    if (!m_Holding)
        return;
    m_Holding = false;
    m_Dialog.clear();
    m_Recalled = nullptr;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden by the program: closed. A minimised window is hidden spontaneously.
    if (m_Dialog.isNull() || (watched == m_Dialog && event->type() == QEvent::Hide && !event->spontaneous())) {
        release();
        return false;
    }
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &m_Owner)
        return false;
    // Only a click: the window manager activates a window it restores (openbox),
    // which must not hand the keyboard to the dialog unasked. Asked as for the user
    // (a pager's request), since the window manager takes the click for the owner
    // first, and Qt would ask for a program that has not had the keyboard yet.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        activateOnCurrentDesktop(*m_Dialog);
        if (m_Recalled)
            m_Recalled();
    }
    if (event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        return true;
    }
    return isUserInput(*event);
}

} // namespace maruclock
