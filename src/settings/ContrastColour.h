#pragma once

#include "base/Colour.h"

namespace maruclock {

// The text colour that stays readable on a swatch of the given colour: white on dark
// colours (mean of red, green and blue at most 128), black otherwise. The top byte
// is ignored.
Colour contrastColour(Colour background);

} // namespace maruclock
