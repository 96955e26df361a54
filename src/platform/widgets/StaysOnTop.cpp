#include "StaysOnTop.h"

#include <QWidget>
#include <QWindow>

namespace maruclock {

void setStaysOnTop(QWidget& window, bool onTop)
{
    // Once the platform window exists the flag goes to it alone, which asks the
    // window manager for the change; setting it on the widget would hide and
    // re-create the window, losing its shape and window states.
    if (QWindow* handle = window.windowHandle(); handle != nullptr)
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

} // namespace maruclock
