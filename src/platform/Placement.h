#pragma once

#include <vector>

namespace maruclock {

// A window's outer rectangle in device-independent pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct SizeLimits {
    int minimumWidth = 1;
    int minimumHeight = 1;
};

// Where a window restored from a saved rectangle goes: the saved size within the
// limits and no larger than the largest screen, and the saved place unless too
// little of the window would be on any screen to grab it, in which case it is
// moved fully onto the screen nearest to where it was. With no screens known the
// rectangle is only size-limited.
WindowRect placeOnScreens(WindowRect saved, const std::vector<WindowRect>& screens, SizeLimits limits);

} // namespace maruclock
