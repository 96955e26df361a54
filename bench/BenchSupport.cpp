#include "BenchSupport.h"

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
}

ShapeMetrics SurfacePort::shapeMetrics() const
{
    return {m_Size.width() * kTwipsPerPixel, m_Size.height() * kTwipsPerPixel, kTwipsPerPixel, kTwipsPerPixel, 0, 0};
}

} // namespace maruclock::bench
