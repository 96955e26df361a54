#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace maruclock {

// Cuts the face to its circle for a translucent window: transparent outside the
// circle, the circle's edge antialiased. The circle is kept as a mask, made again
// for a new circle or size.
class CircleCut {
public:
    // Scales every pixel painted within the painter's clip by the circle's coverage
    // there. circle: its box in the painter's device-independent pixels; deviceSize
    // and devicePixelRatio: of the face, whose top-left corner is the painter's origin.
    void apply(QPainter& painter, const QRectF& circle, QSize deviceSize, double devicePixelRatio);

private:
    QImage m_Mask; // the circle, white on transparent
    QRectF m_Circle;
};

} // namespace maruclock
