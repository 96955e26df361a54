#pragma once

#include "ClockFace.h"
#include "FaceSurface.h"

namespace maruclock {

// Paints one picture of the face on the surface, from clearing it to presenting it.
// The surface's font, fill and back colours are the window's (see the shape).
void paintFace(FaceSurface& surface, const FaceModel& face);

} // namespace maruclock
