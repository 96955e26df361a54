#pragma once

#include <cstdint>

namespace maruclock {

// A colour as stored and painted: 0x00BBGGRR, red in the lowest byte. The top byte
// carries no meaning and is ignored wherever a colour is shown.
using Colour = std::int32_t;

constexpr Colour kBlack = 0;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;

constexpr int redOf(Colour c) { return c & 0xFF; }
constexpr int greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c >> 16) & 0xFF; }

} // namespace maruclock
