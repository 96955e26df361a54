#include "Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace maruclock {

namespace {

// Lengths of the overlap of two spans; 64 bits, since a saved place may be anything
// an int holds.
std::int64_t overlap(std::int64_t start1, std::int64_t length1, std::int64_t start2, std::int64_t length2)
{
    return std::max<std::int64_t>(0, std::min(start1 + length1, start2 + length2) - std::max(start1, start2));
}

std::int64_t overlapArea(const PixelRect& window, const PixelRect& screen)
{
    return overlap(window.x, window.width, screen.x, screen.width)
        * overlap(window.y, window.height, screen.y, screen.height);
}

bool within(const PixelRect& window, const PixelRect& screen)
{
    return window.x >= screen.x && window.y >= screen.y
        && std::int64_t{window.x} + window.width <= std::int64_t{screen.x} + screen.width
        && std::int64_t{window.y} + window.height <= std::int64_t{screen.y} + screen.height;
}

// Between the centres; a real, since the squares of far-apart saved places exceed
// 64 bits.
double distanceSquared(const PixelRect& window, const PixelRect& screen)
{
    const double dx = (window.x + window.width / 2.0) - (screen.x + screen.width / 2.0);
    const double dy = (window.y + window.height / 2.0) - (screen.y + screen.height / 2.0);
    return dx * dx + dy * dy;
}

} // namespace

PixelRect placeOnScreens(PixelRect saved, const std::vector<PixelRect>& screens, SizeLimits limits)
{
    int maxWidth = std::numeric_limits<int>::max();
    int maxHeight = std::numeric_limits<int>::max();
    if (!screens.empty()) {
        maxWidth = std::max_element(screens.begin(), screens.end(), [](auto& a, auto& b) { return a.width < b.width; })->width;
        maxHeight = std::max_element(screens.begin(), screens.end(), [](auto& a, auto& b) { return a.height < b.height; })->height;
    }
    saved.width = std::clamp(saved.width, limits.minimumWidth, std::max(limits.minimumWidth, maxWidth));
    saved.height = std::clamp(saved.height, limits.minimumHeight, std::max(limits.minimumHeight, maxHeight));
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), [&](auto& s) { return within(saved, s); }))
        return saved;

    // The screen that shows most of it, or the nearest when none shows any.
    const auto most = std::max_element(screens.begin(), screens.end(),
        [&](auto& a, auto& b) { return overlapArea(saved, a) < overlapArea(saved, b); });
    const PixelRect& target = overlapArea(saved, *most) > 0 ? *most
                                                              : *std::min_element(screens.begin(), screens.end(),
                                                                  [&](auto& a, auto& b) {
                                                                      return distanceSquared(saved, a) < distanceSquared(saved, b);
                                                                  });
    saved.width = std::clamp(saved.width, limits.minimumWidth, std::max(limits.minimumWidth, target.width));
    saved.height = std::clamp(saved.height, limits.minimumHeight, std::max(limits.minimumHeight, target.height));
    saved.x = std::clamp(saved.x, target.x, std::max(target.x, target.x + target.width - saved.width));
    saved.y = std::clamp(saved.y, target.y, std::max(target.y, target.y + target.height - saved.height));
    return saved;
}

} // namespace maruclock
