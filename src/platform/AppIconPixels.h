#pragma once

#include <cstdint>
#include <span>

namespace maruclock {

// One size of the program's icon: side x side pixels, row by row from the top, each
// 0xAARRGGBB with straight alpha (QImage::Format_ARGB32).
struct IconPixels {
    int side;
    const std::uint32_t* argb;
};

// The icon in its sizes, decoded from data/icons/maruclock-*.png at build time
// (data/IconPixels.cpp) and linked into the executable alone: decoding the PNG
// files at every start took 0.2 MiB of libpng's, zlib's and Qt's image reader's
// pages into the clock's memory.
extern const std::span<const IconPixels> kAppIcon;

} // namespace maruclock
