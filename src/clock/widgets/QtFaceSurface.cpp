#include "QtFaceSurface.h"

#include "platform/widgets/QtColour.h"
#include "platform/widgets/QtFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace maruclock {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr QImage::Format kFormat = QImage::Format_RGB32;

// Gives image the resolution at which a twip is the given fraction of a pixel.
void setResolution(QImage& image, double twipsX, double twipsY)
{
    image.setDotsPerMeterX(qRound(1440.0 / twipsX / kMetresPerInch));
    image.setDotsPerMeterY(qRound(1440.0 / twipsY / kMetresPerInch));
}

// Copies area (device pixels, inside both) from one image to another of the same
// size and format.
void copyArea(const QImage& from, QImage& to, const QRect& area)
{
    const auto bytes = static_cast<std::size_t>(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(to.scanLine(y) + area.left() * 4, from.constScanLine(y) + area.left() * 4, bytes);
}

// Fills area (device pixels) with the pixel that QImage::fill gives the colour.
void fillArea(QImage& image, const QRect& area, const QColor& colour)
{
    QImage one(1, 1, kFormat);
    one.fill(colour);
    const auto pixel = reinterpret_cast<const quint32*>(one.constScanLine(0))[0];
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(image.scanLine(y)) + area.left(), area.width(), pixel);
}

} // namespace

void QtFaceSurface::setGeometry(QSize logicalSize, double twipsX, double twipsY, double devicePixelRatio)
{
    m_LogicalSize = logicalSize.expandedTo(QSize(0, 0));
    m_TwipsX = twipsX;
    m_TwipsY = twipsY;
    m_DevicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (m_MeasuringDevice.isNull())
        m_MeasuringDevice = QImage(1, 1, kFormat);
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
    const QFont qtFont = toQFont(font);
    if (qtFont == m_Font && m_FontGeneration != 0)
        return;
    m_Font = qtFont;
    ++m_FontGeneration;
    if (m_Recording)
        m_Next.frame.fontGeneration = m_FontGeneration;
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
    m_Recording = true;
    m_RecordingMoving = false;
    m_Next.frame = {(QSizeF(m_LogicalSize) * m_DevicePixelRatio).toSize(), m_DevicePixelRatio, m_TwipsX, m_TwipsY,
        m_Back, m_FontGeneration};
    m_Next.still.clear();
    m_Next.moving.clear();
}

void QtFaceSurface::startMovingLayer()
{
    m_RecordingMoving = true;
}

void QtFaceSurface::record(DrawOp op)
{
    if (!m_Recording)
        return;
    (m_RecordingMoving ? m_Next.moving : m_Next.still).push_back(std::move(op));
}

QPointF QtFaceSurface::toPixels(TwipsPoint p) const
{
    return {p.x / m_TwipsX, p.y / m_TwipsY};
}

void QtFaceSurface::circle(TwipsPoint centre, std::int32_t radius)
{
    const QPointF c = toPixels(centre);
    record({DrawOp::Kind::Circle, c.x(), c.y(), radius / m_TwipsX, radius / m_TwipsY, {}, m_Fore, m_Fill, m_PenWidth});
}

QPointF QtFaceSurface::alignedForPen(QPointF p, int penWidth) const
{
    // A line of a whole, odd number of device pixels covers whole pixels when its
    // middle runs through pixel centres, one of an even number when it runs along
    // pixel edges; otherwise an upright or level line is two half-covered pixels at
    // its sides, the colour washed out. Other widths are left where they are.
    const double width = penWidth * m_DevicePixelRatio;
    const double whole = std::round(width);
    if (whole < 1 || std::abs(width - whole) > 1e-6)
        return p;
    const bool odd = std::fmod(whole, 2) != 0;
    const auto align = [this, odd](double v) {
        const double device = v * m_DevicePixelRatio;
        return (odd ? std::floor(device) + 0.5 : std::round(device)) / m_DevicePixelRatio;
    };
    return {align(p.x()), align(p.y())};
}

void QtFaceSurface::line(TwipsPoint from, TwipsPoint to)
{
    const QPointF a = alignedForPen(toPixels(from), m_PenWidth);
    const QPointF b = alignedForPen(toPixels(to), m_PenWidth);
    record({DrawOp::Kind::Line, a.x(), a.y(), b.x(), b.y(), {}, m_Fore, {}, m_PenWidth});
}

void QtFaceSurface::point(TwipsPoint at)
{
    const QPointF p = toPixels(at);
    record({DrawOp::Kind::Point, p.x(), p.y(), 0, 0, {}, m_Fore, {}, m_PenWidth});
}

TextExtent QtFaceSurface::textExtent(const std::string& text)
{
    const QFontMetricsF metrics = m_MeasuringDevice.isNull() ? QFontMetricsF(m_Font) : QFontMetricsF(m_Font, &m_MeasuringDevice);
    return {metrics.horizontalAdvance(QString::fromStdString(text)) * m_TwipsX, metrics.height() * m_TwipsY};
}

void QtFaceSurface::printText(TwipsPoint topLeft, const std::string& text)
{
    const QPointF p = toPixels(topLeft);
    record({DrawOp::Kind::Text, p.x(), p.y(), 0, 0, QString::fromStdString(text), m_Fore, {}, 1});
}

QRect QtFaceSurface::deviceBounds(const DrawOp& op) const
{
    // Half the pen, its round caps, and a pixel of antialiasing and of rounding.
    const double reach = op.penWidth / 2.0 + 2;
    QRectF bounds;
    switch (op.kind) {
    case DrawOp::Kind::Circle:
        bounds = QRectF(op.x1 - op.x2, op.y1 - op.y2, 2 * op.x2, 2 * op.y2).adjusted(-reach, -reach, reach, reach);
        break;
    case DrawOp::Kind::Line:
        bounds = QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized().adjusted(-reach, -reach, reach, reach);
        break;
    case DrawOp::Kind::Point:
        bounds = QRectF(op.x1 - reach, op.y1 - reach, 2 * reach, 2 * reach);
        break;
    case DrawOp::Kind::Text: {
        // The ink, which italics and some glyphs carry past the advance, and the
        // advance box; with room for hinting and antialiasing.
        const QFontMetricsF metrics(m_Font, &m_Still);
        const QPointF baseline(op.x1, op.y1 + metrics.ascent());
        const QRectF ink = metrics.boundingRect(op.text).translated(baseline);
        const QRectF advance(op.x1, op.y1, metrics.horizontalAdvance(op.text), metrics.height());
        const double margin = 2 + metrics.height() / 4;
        bounds = ink.united(advance).adjusted(-margin, -margin, margin, margin);
        break;
    }
    }
    const double dpr = m_Shown.frame.devicePixelRatio;
    return QRectF(bounds.topLeft() * dpr, bounds.bottomRight() * dpr).toAlignedRect();
}

QRect QtFaceSurface::changedBounds(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after) const
{
    QRect changed;
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(before[i] == after[i]))
            changed |= deviceBounds(before[i]) | deviceBounds(after[i]);
    }
    for (std::size_t i = common; i < before.size(); ++i)
        changed |= deviceBounds(before[i]);
    for (std::size_t i = common; i < after.size(); ++i)
        changed |= deviceBounds(after[i]);
    return changed;
}

void QtFaceSurface::allocate(const PictureFrame& frame)
{
    for (QImage* image : {&m_Image, &m_Still}) {
        if (image->size() != frame.deviceSize) {
            *image = frame.deviceSize.isEmpty() ? QImage() : QImage(frame.deviceSize, kFormat);
        }
        if (image->isNull())
            continue;
        image->setDevicePixelRatio(frame.devicePixelRatio);
        setResolution(*image, frame.twipsX, frame.twipsY);
    }
}

void QtFaceSurface::paintOp(QPainter& painter, const DrawOp& op) const
{
    QPen pen(op.fore, op.penWidth);
    pen.setCapStyle(Qt::RoundCap);
    switch (op.kind) {
    case DrawOp::Kind::Circle:
        painter.setPen(pen);
        painter.setBrush(op.fill);
        painter.drawEllipse(QPointF(op.x1, op.y1), op.x2, op.y2);
        break;
    case DrawOp::Kind::Line:
        painter.setPen(pen);
        painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
        break;
    case DrawOp::Kind::Point:
        painter.setPen(pen);
        painter.drawPoint(QPointF(op.x1, op.y1));
        break;
    case DrawOp::Kind::Text: {
        painter.setPen(op.fore);
        const QFontMetricsF metrics(m_Font, painter.device());
        painter.drawText(QPointF(op.x1, op.y1 + metrics.ascent()), op.text);
        break;
    }
    }
}

void QtFaceSurface::paintOps(QImage& image, const std::vector<DrawOp>& ops, const QRect& area) const
{
    if (ops.empty())
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_Font);
    const double dpr = image.devicePixelRatio();
    const bool whole = area == image.rect();
    if (!whole) {
        // In device-independent pixels; the paint engine maps it back to exactly
        // area's device pixels.
        painter.setClipRect(QRectF(area.x() / dpr, area.y() / dpr, area.width() / dpr, area.height() / dpr));
    }
    for (const DrawOp& op : ops) {
        if (whole || deviceBounds(op).intersects(area))
            paintOp(painter, op);
    }
}

void QtFaceSurface::present()
{
    if (!m_Recording)
        return;
    m_Recording = false;
    Picture next = std::move(m_Next);
    m_Next = {};
    const bool fresh = !m_HaveShown || !(next.frame == m_Shown.frame);
    allocate(next.frame);
    // Bounds are taken at the new picture's resolution, with its font.
    m_Shown.frame = next.frame;
    if (m_Image.isNull()) {
        m_Shown = std::move(next);
        m_HaveShown = true;
        return;
    }

    QRect changed;
    if (fresh) {
        m_Still.fill(next.frame.back);
        paintOps(m_Still, next.still, m_Still.rect());
        changed = m_Image.rect();
    } else {
        const QRect still = changedBounds(m_Shown.still, next.still) & m_Image.rect();
        if (!still.isEmpty()) {
            fillArea(m_Still, still, next.frame.back);
            paintOps(m_Still, next.still, still);
        }
        changed = (still | changedBounds(m_Shown.moving, next.moving)) & m_Image.rect();
    }
    if (!changed.isEmpty()) {
        copyArea(m_Still, m_Image, changed);
        paintOps(m_Image, next.moving, changed);
    }
    m_Shown = std::move(next);
    m_HaveShown = true;

    if (!changed.isEmpty() && m_Presented) {
        const double dpr = m_Image.devicePixelRatio();
        m_Presented(QRectF(changed.x() / dpr, changed.y() / dpr, changed.width() / dpr, changed.height() / dpr)
                .toAlignedRect());
    }
}

} // namespace maruclock
