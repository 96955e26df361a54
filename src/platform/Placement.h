#pragma once

#include "base/Units.h"

#include <vector>

namespace maruclock {

struct SizeLimits {
    int minimumWidth = 1;
    int minimumHeight = 1;
};

// Where a window goes that is to show at a saved (or designed) rectangle: there,
// when it fits wholly on one screen; otherwise moved, and shrunk if need be, onto
// the screen that shows most of it, or the nearest one when none shows any of it.
// Its size stays within the limits. With no screens known the rectangle is only
// size-limited. Rectangles are a window's outer rectangle and the screens'
// available areas, in device-independent pixels.
PixelRect placeOnScreens(PixelRect saved, const std::vector<PixelRect>& screens, SizeLimits limits);

} // namespace maruclock
