#include "RoundFaceImage.h"

#include <QPainter>

#include <cstring>

namespace maruclock {

const QImage& RoundFaceImage::cut(const QImage& face, const QRectF& circle, const QRect& area)
{
    const double dpr = face.devicePixelRatio();
    if (m_Mask.size() != face.size() || m_Mask.devicePixelRatio() != dpr || m_Circle != circle) {
        m_Circle = circle;
        m_Mask = QImage(face.size(), QImage::Format_ARGB32_Premultiplied);
        m_Mask.setDevicePixelRatio(dpr);
        m_Mask.fill(Qt::transparent);
        QPainter painter(&m_Mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        painter.end();
        m_Cut = QImage(face.size(), QImage::Format_ARGB32_Premultiplied);
        m_Cut.setDevicePixelRatio(dpr);
    }
    const QRect device
        = QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr).toAlignedRect() & m_Cut.rect();
    if (device.isEmpty())
        return m_Cut;
    const auto bytes = static_cast<std::size_t>(device.width()) * 4;
    for (int y = device.top(); y <= device.bottom(); ++y)
        std::memcpy(m_Cut.scanLine(y) + device.left() * 4, m_Mask.constScanLine(y) + device.left() * 4, bytes);
    // The face's pixels, each scaled by the circle's coverage there.
    QPainter painter(&m_Cut);
    painter.setClipRect(QRectF(device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, face);
    return m_Cut;
}

} // namespace maruclock
