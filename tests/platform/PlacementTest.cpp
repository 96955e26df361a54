#include "platform/Placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace maruclock {

std::ostream& operator<<(std::ostream& out, const PixelRect& r)
{
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

const std::vector<PixelRect> kTwoScreens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
const SizeLimits kLimits{32, 32};

// The design window at 96 DPI, 193 x 177 outer pixels, and what shows of it when
// round: the bounding square of the circle inscribed in its client area (inside a
// 4-pixel border), centred across.
constexpr PixelRect kRoundCircle{12, 4, 169, 169};
const std::vector<PixelRect> kScreen1024{{0, 0, 1024, 768}};

PixelRect whole(const PixelRect& window)
{
    return {0, 0, window.width, window.height};
}

TEST(PlacementTest, WindowsStartWhollyOnAScreen)
{
    struct Case { const char* what; PixelRect saved; std::vector<PixelRect> screens; PixelRect placed; };
    const Case cases[] = {
        {"on screen stays", {100, 200, 193, 177}, kTwoScreens, {100, 200, 193, 177}},
        {"on the second screen stays", {2000, 500, 193, 177}, kTwoScreens, {2000, 500, 193, 177}},
        {"partly off moves onto the screen showing most of it", {1880, 1040, 193, 177}, kTwoScreens, {1727, 903, 193, 177}},
        {"across both screens", {1820, 900, 193, 177}, kTwoScreens, {1727, 900, 193, 177}},
        {"off the bottom at scale 2 (design place)", {401, 408, 193, 177}, {{0, 0, 640, 512}}, {401, 335, 193, 177}},
        {"larger than the screen that shows it", {2000, 0, 1500, 1050}, kTwoScreens, {1920, 0, 1280, 1024}},
        {"second screen unplugged", {2500, 500, 193, 177}, {{0, 0, 1920, 1080}}, {1727, 500, 193, 177}},
        {"far off to the top left", {-5000, -5000, 193, 177}, kTwoScreens, {0, 0, 193, 177}},
        {"larger than any screen", {0, 0, 9000, 9000}, kTwoScreens, {0, 0, 1920, 1080}},
        {"tiny and negative sizes", {10, 10, -4, 0}, kTwoScreens, {10, 10, 32, 32}},
        {"extreme coordinates", {2147483647, -2147483647 - 1, 100, 100}, kTwoScreens, {3100, 0, 100, 100}},
        {"no screens known", {-5000, 10, 100, 100}, {}, {-5000, 10, 100, 100}},
        // The squared distances to both monitors are near 2^63, one above it.
        {"ends of the range, nearer the left of two monitors", {-2147483647 - 1, 2147483647, 193, 177},
            {{0, 0, 512, 768}, {512, 0, 512, 768}}, {0, 591, 193, 177}},
        {"ends of the range, nearer the upper of two monitors", {2147483647, -2147483647 - 1, 193, 177},
            {{0, 0, 1024, 384}, {0, 384, 1024, 384}}, {831, 0, 193, 177}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnScreens(c.saved, whole(c.saved), c.screens, kLimits), c.placed);
    }
}

// What counts is the part the user sees: a round clock may stand with its invisible
// corners off the screen.
TEST(PlacementTest, ARoundWindowIsPlacedByItsCircle)
{
    struct Case { const char* what; PixelRect saved; PixelRect shown; PixelRect placed; };
    const Case cases[] = {
        {"flush in the bottom right corner stays", {843, 595, 193, 177}, kRoundCircle, {843, 595, 193, 177}},
        {"flush in the top left corner stays", {-12, -4, 193, 177}, kRoundCircle, {-12, -4, 193, 177}},
        {"a pixel beyond the corner comes back by that pixel", {844, 596, 193, 177}, kRoundCircle, {843, 595, 193, 177}},
        {"far off goes flush into the nearest corner", {-5000, -5000, 193, 177}, kRoundCircle, {-12, -4, 193, 177}},
        // A tall window: its circle spans the width, centred down.
        {"a tall window's invisible ends may stand off", {100, -150, 300, 700}, {4, 204, 292, 292}, {100, -150, 300, 700}},
        {"the part shown is clipped to the window", {-20, 0, 193, 177}, {12, 4, 500, 500}, {-12, 0, 193, 177}},
        {"nothing shown counts as all of it", {900, 0, 193, 177}, {0, 0, 0, 0}, {831, 0, 193, 177}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnScreens(c.saved, c.shown, kScreen1024, kLimits), c.placed);
    }
}

TEST(PlacementTest, ACircleTallerThanItsScreenShrinksTheWindowOntoIt)
{
    // On the smaller second screen; the window itself fits the larger first one.
    EXPECT_EQ(placeOnScreens({2000, 10, 1200, 1060}, {74, 4, 1052, 1052}, kTwoScreens, kLimits),
        (PixelRect{2000, 0, 1200, 1024}));
}

TEST(PlacementTest, LimitingTheSizeKeepsThePlace)
{
    EXPECT_EQ(limitSize({-5000, 3000, 9000, 10}, kTwoScreens, kLimits), (PixelRect{-5000, 3000, 1920, 32}));
    EXPECT_EQ(limitSize({5, 6, 20000, 20000}, {}, kLimits), (PixelRect{5, 6, 20000, 20000}));
}

} // namespace
} // namespace maruclock
