#include "clock/WindowShape.h"

#include <gtest/gtest.h>

namespace maruclock {
namespace {

TEST(WindowShapeTest, InscribedCircleOfTheClientArea)
{
    struct Case { const char* what; ShapeMetrics metrics; PixelBox box; };
    const Case cases[] = {
        {"wide, 15 twips per pixel", {975, 855, 15, 15, 0, 0}, {4, 0, 61, 57}},
        {"tall: the square is centred vertically", {855, 975, 15, 15, 0, 0}, {0, 4, 57, 61}},
        {"square", {1500, 1500, 15, 15, 0, 0}, {0, 0, 100, 100}},
        {"client area inset by a 4-pixel border", {975, 855, 15, 15, 4, 4}, {8, 4, 65, 61}},
        {"HiDPI: 7.5 twips per pixel", {1500, 750, 7.5, 7.5, 0, 0}, {50, 0, 150, 100}},
        {"empty client area", {0, 0, 15, 15, 4, 4}, {4, 4, 4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inscribedCircle(c.metrics), c.box) << c.what;
}

} // namespace
} // namespace maruclock
