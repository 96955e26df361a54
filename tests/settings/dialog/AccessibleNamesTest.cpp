#include "settings/AccessibleNames.h"

#include <gtest/gtest.h>

namespace maruclock::test {
namespace {

TEST(AccessibleNamesTest, ColoursAreWrittenRedGreenBlueWithoutTheTopByte)
{
    EXPECT_EQ(colourCode(0x000000), "#000000");
    EXPECT_EQ(colourCode(0x0000FF), "#FF0000"); // red lives in the lowest byte
    EXPECT_EQ(colourCode(0x00FF0000), "#0000FF");
    EXPECT_EQ(colourCode(0x7F123456), "#563412");
    EXPECT_EQ(colourCode(-1), "#FFFFFF");
    EXPECT_EQ(swatchName("縁色", 0x00FFFF), "縁色 #FFFF00");
}

TEST(AccessibleNamesTest, FontSampleTellsFamilySizeAndStyle)
{
    EXPECT_EQ(fontSampleName({"IPAGothic", 10.5, true, true}), "フォント IPAGothic 10.5 太字 斜体");
    EXPECT_EQ(fontSampleName({"DejaVu Sans", 13, false, false}), "フォント DejaVu Sans 13");
    EXPECT_EQ(fontSampleName({"", 9, false, true}), "フォント 9 斜体");
    // As the sample shows it: no font has 0 points.
    EXPECT_EQ(fontSampleName({"IPAGothic", 0, false, false}), "フォント IPAGothic 1");
}

} // namespace
} // namespace maruclock::test
