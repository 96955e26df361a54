#include "platform/Placement.h"

#include <gtest/gtest.h>

namespace maruclock {
namespace {

TEST(PlacementTest, WindowsStartWhollyOnAScreen)
{
    const std::vector<PixelRect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const SizeLimits limits{32, 32};
    struct Case { const char* what; PixelRect saved; std::vector<PixelRect> screens; PixelRect placed; };
    const Case cases[] = {
        {"on screen stays", {100, 200, 193, 177}, two, {100, 200, 193, 177}},
        {"on the second screen stays", {2000, 500, 193, 177}, two, {2000, 500, 193, 177}},
        {"partly off moves onto the screen showing most of it", {1880, 1040, 193, 177}, two, {1727, 903, 193, 177}},
        {"across both screens", {1820, 900, 193, 177}, two, {1727, 900, 193, 177}},
        {"off the bottom at scale 2 (design place)", {401, 408, 193, 177}, {{0, 0, 640, 512}}, {401, 335, 193, 177}},
        {"larger than the screen that shows it", {2000, 0, 1500, 1050}, two, {1920, 0, 1280, 1024}},
        {"second screen unplugged", {2500, 500, 193, 177}, {{0, 0, 1920, 1080}}, {1727, 500, 193, 177}},
        {"far off to the top left", {-5000, -5000, 193, 177}, two, {0, 0, 193, 177}},
        {"larger than any screen", {0, 0, 9000, 9000}, two, {0, 0, 1920, 1080}},
        {"tiny and negative sizes", {10, 10, -4, 0}, two, {10, 10, 32, 32}},
        {"extreme coordinates", {2147483647, -2147483647 - 1, 100, 100}, two, {3100, 0, 100, 100}},
        {"no screens known", {-5000, 10, 100, 100}, {}, {-5000, 10, 100, 100}},
        // The squared distances to both monitors are near 2^63, one above it.
        {"ends of the range, nearer the left of two monitors", {-2147483647 - 1, 2147483647, 193, 177},
            {{0, 0, 512, 768}, {512, 0, 512, 768}}, {0, 591, 193, 177}},
        {"ends of the range, nearer the upper of two monitors", {2147483647, -2147483647 - 1, 193, 177},
            {{0, 0, 1024, 384}, {0, 384, 1024, 384}}, {831, 0, 193, 177}},
    };
    for (const Case& c : cases) {
        const PixelRect placed = placeOnScreens(c.saved, c.screens, limits);
        EXPECT_EQ(placed, c.placed) << c.what << ": got " << placed.x << "," << placed.y << " " << placed.width
                                    << "x" << placed.height;
    }
}

} // namespace
} // namespace maruclock
