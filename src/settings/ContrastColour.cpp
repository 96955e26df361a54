/*
 * Compares the truncated mean, so a channel sum of 387 is the first to give black.
 */
#include "ContrastColour.h"

namespace maruclock {

Colour contrastColour(Colour background)
{
    const int mean = (redOf(background) + greenOf(background) + blueOf(background)) / 3;
    return mean <= 128 ? kWhite : kBlack;
}

} // namespace maruclock
