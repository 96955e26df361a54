#pragma once

#include <QObject>

class QScreen;
class QWidget;

namespace maruclock {

// Keeps a window no larger than the virtual desktop, the union of all screens: its
// maximum size follows the screens as they come, go and change, so a window manager
// refuses larger sizes, and enforce() shrinks the window back when it was made
// larger anyway (without a window manager nothing holds it to its maximum) and puts
// all of it on the screen that shows most of it, as a saved placement is restored.
// A window far larger than any screen shows nothing more but costs its size in
// memory and painting, for its own image and for Qt's backing store.
class DesktopSizeLimit : public QObject {
public:
    explicit DesktopSizeLimit(QWidget& window);

    // Asks for the window's size within its maximum, wholly on a screen, when it is
    // larger; true then.
    bool enforce();

private:
    // leaving: a screen about to go, left out.
    void update(const QScreen* leaving = nullptr);

    QWidget& m_Window;
};

} // namespace maruclock
