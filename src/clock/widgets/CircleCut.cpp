/*
 * Trims what is already painted to a circle by multiplying it with a cached antialiased mask,
 * which is redrawn only when the circle, size or pixel ratio differs.
 */
#include "CircleCut.h"

#include <QPainter>

namespace maruclock {

void CircleCut::apply(QPainter& painter, const QRectF& circle, QSize deviceSize, double devicePixelRatio)
{
    if (m_Mask.size() != deviceSize || m_Mask.devicePixelRatio() != devicePixelRatio || m_Circle != circle) {
        m_Circle = circle;
        m_Mask = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the mask's painter takes the circle in device-independent pixels, as
        // the caller gives it.
        m_Mask.setDevicePixelRatio(devicePixelRatio);
        m_Mask.fill(Qt::transparent);
        QPainter mask(&m_Mask);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::white);
        mask.drawEllipse(circle);
    }
    // This mode stays set on the painter after the call.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), m_Mask);
}

} // namespace maruclock
