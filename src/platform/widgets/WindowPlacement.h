#pragma once

#include "base/Units.h"

class QWidget;

namespace maruclock {

// The window's outer rectangle, in device-independent pixels.
PixelRect windowPlacement(const QWidget& window);

// A window's saved placement is restored in two steps, so that a shape that depends
// on the window's size can be made in between: the size first, then the place.

// Gives the window the saved size, within its minimum size and the largest screen
// (see limitSize); it stays where it is.
void restoreWindowSize(QWidget& window, const PixelRect& saved);

// Puts the window at the saved place, or as near to it as keeps the part of it that
// the user sees, shown (relative to its top-left corner), wholly on one screen; see
// placeOnScreens.
void restoreWindowPlace(QWidget& window, const PixelRect& saved, const PixelRect& shown);

} // namespace maruclock
