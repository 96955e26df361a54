#include "settings/ContrastColour.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace maruclock::test {
namespace {

TEST(ContrastColorTest, WhiteOnDarkBlackOnLightJudgedByTheLowerThreeBytes)
{
    struct Case {
        std::uint32_t colour; // 0x??BBGGRR
        Colour expected;
    };
    const Case cases[] = {
        {0xFFFFFF, kBlack},
        {0x000000, kWhite},
        {0x0000FF, kWhite},   // red: mean 85
        {0x808080, kWhite},   // mean 128, the last dark one
        {0x818181, kBlack},   // mean 129
        {0x7F808080, kWhite}, // the top byte neither darkens nor lightens
        {0xFF818181, kBlack}, // nor does it when it makes the value negative
        {0x00FF0000, kWhite}, // pure blue, pure green: mean 85 as well
        {0x0000FF00, kWhite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contrastColour(static_cast<Colour>(c.colour)), c.expected) << std::hex << c.colour;
    }
}

} // namespace
} // namespace maruclock::test
