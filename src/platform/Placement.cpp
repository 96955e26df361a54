#include "Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace maruclock {

namespace {

// A window is reachable when this much of it, in both directions, lies on a screen.
constexpr int kGrabbableEdge = 32;

int overlap(int start1, int length1, int start2, int length2)
{
    const std::int64_t from = std::max<std::int64_t>(start1, start2);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{start1} + length1, std::int64_t{start2} + length2);
    return static_cast<int>(std::max<std::int64_t>(0, to - from));
}

bool reachable(const PixelRect& window, const PixelRect& screen)
{
    return overlap(window.x, window.width, screen.x, screen.width) >= std::min(kGrabbableEdge, window.width)
        && overlap(window.y, window.height, screen.y, screen.height) >= std::min(kGrabbableEdge, window.height);
}

std::int64_t distanceSquared(const PixelRect& window, const PixelRect& screen)
{
    const std::int64_t dx = (std::int64_t{window.x} + window.width / 2) - (std::int64_t{screen.x} + screen.width / 2);
    const std::int64_t dy = (std::int64_t{window.y} + window.height / 2) - (std::int64_t{screen.y} + screen.height / 2);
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
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), [&](auto& s) { return reachable(saved, s); }))
        return saved;

    const PixelRect& nearest = *std::min_element(screens.begin(), screens.end(),
        [&](auto& a, auto& b) { return distanceSquared(saved, a) < distanceSquared(saved, b); });
    saved.x = std::clamp(saved.x, nearest.x, std::max(nearest.x, nearest.x + nearest.width - saved.width));
    saved.y = std::clamp(saved.y, nearest.y, std::max(nearest.y, nearest.y + nearest.height - saved.height));
    return saved;
}

} // namespace maruclock
