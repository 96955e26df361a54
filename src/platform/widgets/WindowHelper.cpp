/*
 * Filters a window's events to move it by its body, and carries its geometry to and from a
 * settings file. AttachForm() and SetStoreName() have to come before SetFlag2(true), which
 * restores the placement at once from the window and file held at that moment. Flush() puts the
 * current geometry into the file's values and saves them. A drag runs through eventFilter(), which
 * records the press, and moveWith(), which hands the move to the window manager or moves the
 * window itself.
 */
#include "WindowHelper.h"

#include "platform/Placement.h"
#include "platform/widgets/X11Window.h"
#include "settings/ValueConversion.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace maruclock {

namespace {

constexpr std::string_view kPlacementSection = "Window";

} // namespace

WindowHelper::WindowHelper(QObject* parent) : QObject(parent) {}

void WindowHelper::AttachForm(QWidget* window)
{
    // The window attached before must lose the filter, or its events would still drive a drag of
    // the new one. m_Window is a QPointer and turns null when the window is destroyed, hence the
    // null checks throughout.
    if (m_Window != nullptr)
        m_Window->removeEventFilter(this);
    m_Window = window;
    if (m_Window != nullptr)
        m_Window->installEventFilter(this);
}

void WindowHelper::SetStoreName(const std::string& storeName)
{
    const auto path = settingsFilePath(storeName, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // Where no path can be formed, a default SettingsFile replaces the one held so far.
    m_File = path ? SettingsFile(*path) : SettingsFile();
}

void WindowHelper::SetFlag1(bool dragMoves)
{
    m_DragMoves = dragMoves;
    // A press made before the switch must not turn into a move after it.
    m_Pressed = false;
}

void WindowHelper::SetFlag2(bool remembersPlacement)
{
    m_RemembersPlacement = remembersPlacement;
    if (m_RemembersPlacement)
        restorePlacement();
}

void WindowHelper::SetTopMost(bool topMost)
{
    if (m_Window == nullptr)
        return;
    // Once the platform window exists the flag goes to it alone, which asks the
    // window manager for the change; setting it on the widget would hide and
    // re-create the window, losing its shape and window states.
    if (QWindow* handle = m_Window->windowHandle(); handle != nullptr)
        handle->setFlag(Qt::WindowStaysOnTopHint, topMost);
    else
        m_Window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
}

bool WindowHelper::Flush()
{
    // The geometry has to be in the store before save() writes it; the result is that of save()
    // alone.
    if (m_RemembersPlacement)
        savePlacement();
    return m_File.save();
}

void WindowHelper::restorePlacement()
{
    if (m_Window == nullptr)
        return;
    const QRect current = m_Window->geometry();
    // Each key falls back by itself to the window's current value when it is absent or does not
    // parse, so a file with only X and Y leaves the size as it is.
    const auto read = [this](std::string_view key, int fallback) {
        const auto text = m_File.value(kPlacementSection, key);
        return text ? parseInteger<int>(*text).value_or(fallback) : fallback;
    };
    WindowRect saved{read("X", current.x()), read("Y", current.y()), read("Width", current.width()),
        read("Height", current.height())};

    std::vector<WindowRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const QSize minimum = m_Window->minimumSize();
    // A widget without a minimum size reports 0, which is raised to 1 here.
    const WindowRect placed = placeOnScreens(saved, screens, {std::max(1, minimum.width()), std::max(1, minimum.height())});
    m_Window->setGeometry(placed.x, placed.y, placed.width, placed.height);
}

void WindowHelper::savePlacement()
{
    if (m_Window == nullptr)
        return;
    const QRect g = m_Window->geometry();
    m_File.setValue(kPlacementSection, "X", std::to_string(g.x()));
    m_File.setValue(kPlacementSection, "Y", std::to_string(g.y()));
    m_File.setValue(kPlacementSection, "Width", std::to_string(g.width()));
    m_File.setValue(kPlacementSection, "Height", std::to_string(g.height()));
}

bool WindowHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_DragMoves || m_Window == nullptr)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_Pressed = true;
            m_Moving = false;
            m_PressGlobal = mouse->globalPosition().toPoint();
            m_WindowAtPress = m_Window->pos();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release may have gone elsewhere; a move without the left button held ends the press.
        if (!m_Pressed || !(mouse->buttons() & Qt::LeftButton)) {
            m_Pressed = false;
            break;
        }
        moveWith(mouse->globalPosition().toPoint());
        // Once the helper moves the window itself, the window no longer sees the pointer's moves.
        // Before that, and after a hand-over to the window manager, they pass through.
        if (m_Moving)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
    // The second press of a double-click arrives as this event, so dragging on from it starts no
    // move.
    case QEvent::MouseButtonDblClick:
        m_Pressed = false;
        m_Moving = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowHelper::moveWith(QPoint globalPosition)
{
    if (!m_Moving) {
        // Horizontal and vertical travel are added: with a drag distance of 10, 6 across and 3
        // down is still a click, 6 and 4 starts the move.
        if ((globalPosition - m_PressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        m_Moving = true;
        // The window manager moves the window from here on and the button release
        // goes to it; where there is none to ask, the window follows the pointer
        // itself.
        const bool byWindowManager = startWindowManagerMove(*m_Window, m_PressGlobal)
            || (m_Window->windowHandle() != nullptr && m_Window->windowHandle()->startSystemMove());
        // The flags are cleared here because the release that would clear them may not arrive.
        if (byWindowManager) {
            m_Pressed = false;
            m_Moving = false;
            return;
        }
    }
    // Counted from the press, not the last move, so skipped events add no drift: a window at (100,
    // 50), pressed at (300, 200) with the pointer now at (320, 190), goes to (120, 40).
    m_Window->move(m_WindowAtPress + (globalPosition - m_PressGlobal));
}

} // namespace maruclock
