#pragma once

#include "base/Units.h"

class QWidget;

namespace maruclock {

// The window's outer rectangle, in device-independent pixels.
PixelRect windowPlacement(const QWidget& window);

// Puts the window at a saved outer rectangle, moved onto the screens and limited to
// the window's minimum size as placeOnScreens does.
void restoreWindowPlacement(QWidget& window, const PixelRect& saved);

} // namespace maruclock
