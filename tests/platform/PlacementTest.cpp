#include "platform/Placement.h"

#include <gtest/gtest.h>

namespace maruclock {
namespace {

TEST(PlacementTest, RestoredWindowsStayReachable)
{
    const std::vector<PixelRect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const SizeLimits limits{32, 32};
    struct Case { const char* what; PixelRect saved; std::vector<PixelRect> screens; PixelRect placed; };
    const Case cases[] = {
        {"on screen stays", {100, 200, 193, 177}, two, {100, 200, 193, 177}},
        {"on the second screen stays", {2000, 500, 193, 177}, two, {2000, 500, 193, 177}},
        {"partly off but grabbable stays", {1880, 1040, 193, 177}, two, {1880, 1040, 193, 177}},
        {"a corner of 20 pixels is too little", {1900, 1060, 193, 177}, two, {1920, 847, 193, 177}},
        {"second screen unplugged", {2500, 500, 193, 177}, {{0, 0, 1920, 1080}}, {1727, 500, 193, 177}},
        {"far off to the top left", {-5000, -5000, 193, 177}, two, {0, 0, 193, 177}},
        {"larger than any screen", {0, 0, 9000, 9000}, two, {0, 0, 1920, 1080}},
        {"tiny and negative sizes", {10, 10, -4, 0}, two, {10, 10, 32, 32}},
        {"extreme coordinates", {2147483647, -2147483647 - 1, 100, 100}, two, {3100, 0, 100, 100}},
        {"no screens known", {-5000, 10, 100, 100}, {}, {-5000, 10, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOnScreens(c.saved, c.screens, limits), c.placed) << c.what;
}

} // namespace
} // namespace maruclock
