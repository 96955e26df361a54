/*
 * Picks white for channel sums up to 386, since 386 / 3 truncates to 128.
 */
#include "ContrastColor.h"

namespace maruclock {

Colour ContrastColor(Colour background)
{
    const int mean = (redOf(background) + greenOf(background) + blueOf(background)) / 3;
    return mean <= 128 ? kWhite : kBlack;
}

} // namespace maruclock
