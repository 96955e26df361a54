#pragma once

#include "base/Units.h"

#include <vector>

namespace maruclock {

struct SizeLimits {
    int minimumWidth = 1;
    int minimumHeight = 1;
};

// Where a window restored from a saved rectangle goes: the saved size within the
// limits and no larger than the largest screen, and the saved place unless too
// little of the window would be on any screen to grab it, in which case it is
// moved fully onto the screen nearest to where it was. With no screens known the
// rectangle is only size-limited.
// Rectangles are a window's outer rectangle and the screens' available areas, in
// device-independent pixels.
PixelRect placeOnScreens(PixelRect saved, const std::vector<PixelRect>& screens, SizeLimits limits);

} // namespace maruclock
