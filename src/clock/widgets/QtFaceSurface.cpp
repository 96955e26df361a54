#include "QtFaceSurface.h"

#include "platform/widgets/QtColour.h"
#include "platform/widgets/QtFont.h"

#include <QFontMetricsF>
#include <QString>


namespace maruclock {

namespace {

constexpr double kMetresPerInch = 0.0254;

// Gives image the resolution at which a twip is the given fraction of a pixel.
void setResolution(QImage& image, double twipsX, double twipsY)
{
    image.setDotsPerMeterX(qRound(1440.0 / twipsX / kMetresPerInch));
    image.setDotsPerMeterY(qRound(1440.0 / twipsY / kMetresPerInch));
}

} // namespace

void QtFaceSurface::setGeometry(QSize logicalSize, double twipsX, double twipsY, double devicePixelRatio)
{
    m_LogicalSize = logicalSize.expandedTo(QSize(0, 0));
    m_TwipsX = twipsX;
    m_TwipsY = twipsY;
    m_DevicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (m_MeasuringDevice.isNull())
        m_MeasuringDevice = QImage(1, 1, QImage::Format_RGB32);
    setResolution(m_MeasuringDevice, m_TwipsX, m_TwipsY);
}

double QtFaceSurface::widthTwips() const
{
    return m_LogicalSize.width() * m_TwipsX;
}

double QtFaceSurface::heightTwips() const
{
    return m_LogicalSize.height() * m_TwipsY;
}

void QtFaceSurface::setFont(const Font& font)
{
    m_Font = toQFont(font);
    if (painting())
        m_Painter->setFont(m_Font);
}

void QtFaceSurface::setBackColor(Colour colour)
{
    m_Back = toQColor(colour);
}

void QtFaceSurface::setFillColor(Colour colour)
{
    m_Fill = toQColor(colour);
}

void QtFaceSurface::setForeColor(Colour colour)
{
    m_Fore = toQColor(colour);
}

void QtFaceSurface::setPenWidth(int pixels)
{
    m_PenWidth = pixels;
}

void QtFaceSurface::clear()
{
    m_Painter.reset();
    const QSize deviceSize = (QSizeF(m_LogicalSize) * m_DevicePixelRatio).toSize();
    if (m_Image.size() != deviceSize || m_Image.devicePixelRatio() != m_DevicePixelRatio) {
        m_Image = QImage(deviceSize, QImage::Format_RGB32);
        m_Image.setDevicePixelRatio(m_DevicePixelRatio);
        setResolution(m_Image, m_TwipsX, m_TwipsY);
    }
    if (m_Image.isNull())
        return;
    m_Image.fill(m_Back);
    m_Painter = std::make_unique<QPainter>(&m_Image);
    m_Painter->setRenderHint(QPainter::Antialiasing);
    m_Painter->setRenderHint(QPainter::TextAntialiasing);
    m_Painter->setFont(m_Font);
}

QPointF QtFaceSurface::toPixels(TwipsPoint p) const
{
    return {p.x / m_TwipsX, p.y / m_TwipsY};
}

QPen QtFaceSurface::pen() const
{
    QPen pen(m_Fore, m_PenWidth);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void QtFaceSurface::circle(TwipsPoint centre, std::int32_t radius)
{
    if (!painting())
        return;
    m_Painter->setPen(pen());
    m_Painter->setBrush(m_Fill);
    m_Painter->drawEllipse(toPixels(centre), radius / m_TwipsX, radius / m_TwipsY);
}

void QtFaceSurface::line(TwipsPoint from, TwipsPoint to)
{
    if (!painting())
        return;
    m_Painter->setPen(pen());
    m_Painter->drawLine(toPixels(from), toPixels(to));
}

void QtFaceSurface::point(TwipsPoint at)
{
    if (!painting())
        return;
    m_Painter->setPen(pen());
    m_Painter->drawPoint(toPixels(at));
}

TextExtent QtFaceSurface::textExtent(const std::string& text)
{
    const QFontMetricsF metrics = m_MeasuringDevice.isNull() ? QFontMetricsF(m_Font) : QFontMetricsF(m_Font, &m_MeasuringDevice);
    return {metrics.horizontalAdvance(QString::fromStdString(text)) * m_TwipsX, metrics.height() * m_TwipsY};
}

void QtFaceSurface::printText(TwipsPoint topLeft, const std::string& text)
{
    if (!painting())
        return;
    m_Painter->setPen(m_Fore);
    const QFontMetricsF metrics(m_Font, &m_Image);
    m_Painter->drawText(toPixels(topLeft) + QPointF(0, metrics.ascent()), QString::fromStdString(text));
}

void QtFaceSurface::present()
{
    m_Painter.reset();
    if (m_Presented)
        m_Presented();
}

} // namespace maruclock
