/*
 * Advances a settable clock and paints each face's changed area into an off-screen image, which
 * persists between faces so that unchanged pixels stay.
 */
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
    // The date stays put: 23:59:59 is followed by 00:00:00 of the same day.
    m_Now.hour = (m_Now.hour + 1) % 24;
}

FacePort::FacePort(int logicalPixels, double devicePixelRatio) : m_Size(logicalPixels, logicalPixels)
{
    m_Face.setGeometry(m_Size, TwipsPerPixel{}, devicePixelRatio);
    // Sized in device pixels: side 200 at ratio 2 gives 400 x 400, while the ratio set next lets
    // painting keep logical coordinates.
    m_Window = QImage(m_Size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    m_Window.setDevicePixelRatio(devicePixelRatio);
}

void FacePort::showFace(const FaceModel& face)
{
    const QRect changed = m_Face.show(face);
    if (changed.isEmpty())
        return;
    QPainter painter(&m_Window);
    painter.setClipRect(changed);
    m_Face.paint(painter, changed);
}

ShapeMetrics FacePort::shapeMetrics() const
{
    const TwipsPerPixel tpp;
    return {tpp.twips(m_Size.width(), m_Size.height()), tpp, 0, 0};
}

} // namespace maruclock::bench
