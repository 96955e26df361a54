#include "BenchSupport.h"

#include <QPainter>

namespace maruclock::bench {

void SetTime::nextSecond()
{
    if (++m_Now.second < 60)
        return;
    m_Now.second = 0;
    if (++m_Now.minute < 60)
        return;
    m_Now.minute = 0;
    m_Now.hour = (m_Now.hour + 1) % 24;
}

SurfacePort::SurfacePort(int logicalPixels, double devicePixelRatio) : m_Size(logicalPixels, logicalPixels)
{
    m_Surface.setGeometry(m_Size, kTwipsPerPixel, kTwipsPerPixel, devicePixelRatio);
    m_Window = QImage(m_Size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    m_Window.setDevicePixelRatio(devicePixelRatio);
    m_Surface.setPresentedCallback([this](const QRect& changed) {
        QPainter painter(&m_Window);
        painter.setClipRect(changed);
        m_Surface.paint(painter, changed);
    });
}

ShapeMetrics SurfacePort::shapeMetrics() const
{
    return {m_Size.width() * kTwipsPerPixel, m_Size.height() * kTwipsPerPixel, kTwipsPerPixel, kTwipsPerPixel, 0, 0};
}

} // namespace maruclock::bench
