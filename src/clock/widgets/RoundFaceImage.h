#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

namespace maruclock {

class QtFaceSurface;

// The face cut to its circle for a translucent window: transparent outside the
// circle, the circle's edge antialiased. Kept from one paint to the next and brought
// up to date only in the part about to be shown.
class RoundFaceImage {
public:
    // circle and area in the face's device-independent pixels. The result is valid
    // within area (and wherever it was brought up to date before and the face has
    // not changed since).
    const QImage& cut(const QtFaceSurface& face, const QRectF& circle, const QRect& area);

private:
    QImage m_Mask; // the circle, white on transparent
    QImage m_Cut;
    QRectF m_Circle;
};

} // namespace maruclock
