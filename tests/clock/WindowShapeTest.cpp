/*
 * Checks the conversion between twips and pixels, the circle placed in a client area, and the rows
 * of pixels that fill it. The circles are compared with fixed boxes, the rows with a count made
 * pixel by pixel from the distance to the centre.
 */
#include "clock/WindowShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace maruclock {
namespace {

// Twips become whole pixels rounded half to even, as every rounding of the clock.
TEST(TwipsPerPixelTest, WholePixelsRoundHalfToEven)
{
    // All four values are multiples of 15, so rounding plays no part: 6015 / 15 = 401.
    const TwipsPerPixel at96{15, 15};
    EXPECT_EQ(at96.wholePixels({6015, 6120, 2775, 2535}), (PixelRect{401, 408, 185, 169}));
    const TwipsPerPixel at120 = TwipsPerPixel::atDotsPerInch(120, 120); // 12 twips per pixel
    EXPECT_EQ(at120.wholePixelsX(4110), 342); // 342.5
    EXPECT_EQ(at120.wholePixelsY(4122), 344); // 343.5
    EXPECT_EQ(at120.wholePixelsX(-30), -2);   // -2.5
    EXPECT_EQ(at120.twips(10, 20), (TwipsSize{120, 240}));
    // An inch has 1440 twips, so 12 twips per pixel lead back to 120 dots per inch.
    EXPECT_DOUBLE_EQ(at120.dotsPerInchY(), 120);
}

TEST(WindowShapeTest, InscribedCircleOfTheClientArea)
{
    // The first case is 65 by 57 pixels: the shorter side gives the diameter, and half of the 8
    // spare pixels goes to the left, x = 4. A border shifts the box further, 4 + 4 = 8.
    struct Case { const char* what; ShapeMetrics metrics; PixelRect box; };
    const Case cases[] = {
        {"wide, 15 twips per pixel", {975, 855, 15, 15, 0, 0}, {4, 0, 57, 57}},
        {"tall: the square is centred vertically", {855, 975, 15, 15, 0, 0}, {0, 4, 57, 57}},
        {"square", {1500, 1500, 15, 15, 0, 0}, {0, 0, 100, 100}},
        {"client area inset by a 4-pixel border", {975, 855, 15, 15, 4, 4}, {8, 4, 57, 57}},
        {"HiDPI: 7.5 twips per pixel", {1500, 750, 7.5, 7.5, 0, 0}, {50, 0, 100, 100}},
        {"empty client area", {0, 0, 15, 15, 4, 4}, {4, 4, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inscribedCircle(c.metrics), c.box) << c.what;
}

TEST(WindowShapeTest, EllipseSpansCoverExactlyThePixelsInsideTheCircle)
{
    for (const PixelRect box : {PixelRect{4, 0, 57, 57}, PixelRect{10, 20, 200, 200}, PixelRect{0, 0, 1, 1}}) {
        const double r = box.width / 2.0;
        const double cx = box.x + r;
        const double cy = box.y + r;
        int inside = 0;
        for (int y = box.y; y < box.y + box.height; ++y) {
            // A pixel counts when its centre, half a pixel in from its corner, lies strictly
            // within the radius; the comparison adds 1 or 0.
            for (int x = box.x; x < box.x + box.width; ++x)
                inside += std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r;
        }
        int covered = 0;
        for (const PixelSpan& span : ellipseSpans(box)) {
            for (int x = span.x; x < span.x + span.width; ++x) {
                EXPECT_LT(std::hypot(x + 0.5 - cx, span.y + 0.5 - cy), r) << x << "," << span.y;
                ++covered;
            }
        }
        EXPECT_EQ(covered, inside);
    }
    // The middle row of a 57-pixel circle is 57 pixels wide and starts at its left edge.
    const auto spans = ellipseSpans({4, 0, 57, 57});
    EXPECT_EQ(spans.size(), 57u);
    // Row 28 has its pixel centres at y = 28.5, level with the circle's centre, so the outermost
    // are 28 away, under the radius of 28.5.
    EXPECT_EQ(spans[28], (PixelSpan{28, 4, 57}));
    // A box without width yields no spans, even though it is 4 rows high.
    EXPECT_TRUE(ellipseSpans({5, 5, 0, 4}).empty());
}

} // namespace
} // namespace maruclock
