#pragma once

#include "base/Units.h"

#include <vector>

namespace maruclock {

struct SizeLimits {
    int minimumWidth = 1;
    int minimumHeight = 1;
};

// Rectangles here are a window's outer rectangle and the screens' available areas,
// in device-independent pixels. With no screens known a window is only
// size-limited.

// The window's size within the limits and no larger than the largest screen, in
// each direction; its place as it was.
PixelRect limitSize(PixelRect window, const std::vector<PixelRect>& screens, SizeLimits limits);

// Where a window goes that is to show at a saved (or designed) rectangle. shown is
// the part of it that the user sees, relative to its top-left corner: all of it, or
// for a round window the circle's bounding square (clipped to the window; the whole
// window when nothing of it is left). The window stays where it is when that part
// lies wholly on one screen; otherwise it moves so that the part lies on the screen
// that shows most of it, or on the nearest one when none shows any. In a direction
// in which the part is longer than that screen, the window is first shrunk to the
// screen, and then all of it counts as shown in that direction. Its size is limited
// as limitSize does.
PixelRect placeOnScreens(PixelRect window, PixelRect shown, const std::vector<PixelRect>& screens, SizeLimits limits);

} // namespace maruclock
