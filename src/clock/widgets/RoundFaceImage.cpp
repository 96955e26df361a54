/*
 * Keeps two images at the face's device size: a mask of the circle and the cut face. A change of
 * size, pixel ratio or circle rebuilds both; otherwise a call repaints just the requested area,
 * the face first and the mask over it.
 */
#include "RoundFaceImage.h"

#include "QtFaceSurface.h"

#include <QPainter>

namespace maruclock {

const QImage& RoundFaceImage::cut(const QtFaceSurface& face, const QRectF& circle, const QRect& area)
{
    const QSize size = face.deviceSize();
    const double dpr = face.devicePixelRatio();
    if (m_Mask.size() != size || m_Mask.devicePixelRatio() != dpr || m_Circle != circle) {
        m_Circle = circle;
        m_Mask = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_Mask.setDevicePixelRatio(dpr);
        m_Mask.fill(Qt::transparent);
        QPainter painter(&m_Mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        painter.end();
        m_Cut = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_Cut.setDevicePixelRatio(dpr);
    }
    // Rounded outwards to whole pixels: at ratio 1.5, x 1 with width 3 spans 1.5 to 6 and takes
    // pixels 1 to 5.
    const QRect device
        = QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr).toAlignedRect() & m_Cut.rect();
    if (device.isEmpty())
        return m_Cut;
    // The face's pixels, then each scaled by the circle's coverage there.
    QPainter painter(&m_Cut);
    const QRectF logical(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr);
    painter.setClipRect(logical);
    face.paint(painter, logical.toAlignedRect());
    // Multiplies what is there by the mask's alpha: 255 keeps the face's pixel, 0 clears it, 128
    // about halves it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, m_Mask);
    return m_Cut;
}

} // namespace maruclock
