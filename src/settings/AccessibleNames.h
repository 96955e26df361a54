#pragma once

#include "base/Colour.h"
#include "base/Font.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace maruclock {

// What assistive technology is told about the settings dialog's controls whose
// caption alone does not say what they hold.

// A colour as "#RRGGBB", upper case; the top byte is ignored.
std::string colourCode(Colour colour);

// A colour swatch: its caption and the colour it holds, "縁色 #000000".
std::string swatchName(std::string_view caption, Colour colour);

// The font sample: "フォント", the family and the size in points, then 太字 (bold)
// and 斜体 (italic) where they apply: "フォント IPAGothic 10.5 太字". An empty family
// is the toolkit's default font and is left out.
std::string fontSampleName(const Font& font);

// Countdown scroll bar index (0..2): "タイマー1(分)", after its frame's caption.
std::string countdownBarName(std::size_t index);

} // namespace maruclock
