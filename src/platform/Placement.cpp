#include "Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace maruclock {

namespace {

// One direction of a rectangle; 64 bits, since a saved place may be anything an int
// holds, and the shown part lies beyond it.
struct Span {
    std::int64_t start = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return start + length; }
    double centre() const { return static_cast<double>(start) + static_cast<double>(length) / 2.0; }
    bool within(const Span& outer) const { return start >= outer.start && end() <= outer.end(); }
};

struct Box {
    Span x;
    Span y;
};

Box boxOf(const PixelRect& r)
{
    return {{r.x, r.width}, {r.y, r.height}};
}

std::int64_t overlap(const Span& a, const Span& b)
{
    return std::max<std::int64_t>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

std::int64_t overlapArea(const Box& a, const Box& b)
{
    return overlap(a.x, b.x) * overlap(a.y, b.y);
}

// Between the centres; a real, since the squares of far-apart saved places exceed
// 64 bits.
double distanceSquared(const Box& a, const Box& b)
{
    const double dx = a.x.centre() - b.x.centre();
    const double dy = a.y.centre() - b.y.centre();
    return dx * dx + dy * dy;
}

// The shown span, relative to the window's start, clipped to the window's length.
Span clipped(int shownStart, int shownLength, int windowLength)
{
    const std::int64_t start = std::clamp<std::int64_t>(shownStart, 0, windowLength);
    const std::int64_t end = std::clamp<std::int64_t>(std::int64_t{shownStart} + shownLength, start, windowLength);
    return {start, end - start};
}

// Moves a window's span along one direction so that its shown part, offset from the
// window's start, lies within the target; a shown part longer than the target
// shrinks the window to it first, and then all of the window counts as shown.
void fit(int& start, int& length, Span part, const Span& target, int minimum)
{
    if (part.length > target.length) {
        length = std::clamp(length, minimum, std::max<int>(minimum, static_cast<int>(target.length)));
        part = {0, length};
    }
    const std::int64_t from = std::int64_t{start} + part.start;
    const std::int64_t to = std::clamp(from, target.start, std::max(target.start, target.end() - part.length));
    start = static_cast<int>(to - part.start);
}

} // namespace

PixelRect limitSize(PixelRect window, const std::vector<PixelRect>& screens, SizeLimits limits)
{
    int maxWidth = std::numeric_limits<int>::max();
    int maxHeight = std::numeric_limits<int>::max();
    if (!screens.empty()) {
        maxWidth = std::max_element(screens.begin(), screens.end(), [](auto& a, auto& b) { return a.width < b.width; })->width;
        maxHeight = std::max_element(screens.begin(), screens.end(), [](auto& a, auto& b) { return a.height < b.height; })->height;
    }
    window.width = std::clamp(window.width, limits.minimumWidth, std::max(limits.minimumWidth, maxWidth));
    window.height = std::clamp(window.height, limits.minimumHeight, std::max(limits.minimumHeight, maxHeight));
    return window;
}

PixelRect placeOnScreens(PixelRect window, PixelRect shown, const std::vector<PixelRect>& screens, SizeLimits limits)
{
    window = limitSize(window, screens, limits);
    if (screens.empty())
        return window;
    Box part{clipped(shown.x, shown.width, window.width), clipped(shown.y, shown.height, window.height)};
    if (part.x.length == 0 || part.y.length == 0)
        part = {{0, window.width}, {0, window.height}};
    const Box onScreen{{window.x + part.x.start, part.x.length}, {window.y + part.y.start, part.y.length}};
    const auto shows = [&](const PixelRect& screen) {
        const Box s = boxOf(screen);
        return onScreen.x.within(s.x) && onScreen.y.within(s.y);
    };
    if (std::any_of(screens.begin(), screens.end(), shows))
        return window;

    // The screen that shows most of it, or the nearest when none shows any.
    const auto most = std::max_element(screens.begin(), screens.end(), [&](auto& a, auto& b) {
        return overlapArea(onScreen, boxOf(a)) < overlapArea(onScreen, boxOf(b));
    });
    const Box target = boxOf(overlapArea(onScreen, boxOf(*most)) > 0
            ? *most
            : *std::min_element(screens.begin(), screens.end(), [&](auto& a, auto& b) {
                  return distanceSquared(onScreen, boxOf(a)) < distanceSquared(onScreen, boxOf(b));
              }));
    fit(window.x, window.width, part.x, target.x, limits.minimumWidth);
    fit(window.y, window.height, part.y, target.y, limits.minimumHeight);
    return window;
}

} // namespace maruclock
