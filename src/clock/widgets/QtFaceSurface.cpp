#include "QtFaceSurface.h"

#include "platform/widgets/QtColour.h"
#include "platform/widgets/QtFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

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

// Fills area (device pixels) with the pixel that QImage::fill gives the colour.
void fillArea(QImage& image, const QRect& area, const QColor& colour)
{
    QImage one(1, 1, kFormat);
    one.fill(colour);
    const auto pixel = reinterpret_cast<const quint32*>(one.constBits())[0];
    const qsizetype stride = image.bytesPerLine();
    uchar* row = image.bits() + area.top() * stride + area.left() * 4;
    for (int y = 0; y < area.height(); ++y, row += stride)
        std::fill_n(reinterpret_cast<quint32*>(row), area.width(), pixel);
}

} // namespace

QtFaceSurface::QtFaceSurface() = default;

QtFaceSurface::~QtFaceSurface() = default;

void QtFaceSurface::setGeometry(QSize logicalSize, double twipsX, double twipsY, double devicePixelRatio)
{
    m_LogicalSize = logicalSize.expandedTo(QSize(0, 0));
    m_TwipsX = twipsX;
    m_TwipsY = twipsY;
    m_DevicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    m_Extents.clear();
    m_TextBounds.clear();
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
    m_Extents.clear();
    m_TextBounds.clear();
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
    m_Next.frame = {(QSizeF(m_LogicalSize) * m_DevicePixelRatio).toSize(), m_DevicePixelRatio, m_TwipsX, m_TwipsY,
        m_Back, m_FontGeneration};
    // Emptied, not freed: the next picture has as many operations.
    m_NextLayers = 1;
    if (m_Next.layers.empty())
        m_Next.layers.emplace_back();
    for (auto& layer : m_Next.layers)
        layer.clear();
}

void QtFaceSurface::startLayer()
{
    if (!m_Recording || m_NextLayers >= kMaxLayers)
        return;
    if (++m_NextLayers > m_Next.layers.size())
        m_Next.layers.emplace_back();
}

void QtFaceSurface::record(DrawOp op)
{
    if (!m_Recording)
        return;
    m_Next.layers[m_NextLayers - 1].push_back(std::move(op));
}

QPointF QtFaceSurface::toPixels(TwipsPoint p) const
{
    return {p.x / m_TwipsX, p.y / m_TwipsY};
}

void QtFaceSurface::circle(TwipsPoint centre, std::int32_t radius)
{
    const QPointF c = toPixels(centre);
    record({DrawOp::Kind::Circle, c.x(), c.y(), radius / m_TwipsX, radius / m_TwipsY, {}, m_Fore.rgb(), m_Fill.rgb(), m_PenWidth});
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
    record({DrawOp::Kind::Line, a.x(), a.y(), b.x(), b.y(), {}, m_Fore.rgb(), 0, m_PenWidth});
}

void QtFaceSurface::point(TwipsPoint at)
{
    const QPointF p = toPixels(at);
    record({DrawOp::Kind::Point, p.x(), p.y(), 0, 0, {}, m_Fore.rgb(), 0, m_PenWidth});
}

TextExtent QtFaceSurface::textExtent(const std::string& text)
{
    // The same dozen texts are measured for every picture; shaping them is most of
    // what computing a face costs.
    if (const auto known = m_Extents.find(text); known != m_Extents.end())
        return known->second;
    const QFontMetricsF metrics = m_MeasuringDevice.isNull() ? QFontMetricsF(m_Font) : QFontMetricsF(m_Font, &m_MeasuringDevice);
    const TextExtent extent{metrics.horizontalAdvance(QString::fromStdString(text)) * m_TwipsX, metrics.height() * m_TwipsY};
    if (m_Extents.size() >= kMaxKeptExtents)
        m_Extents.clear();
    m_Extents.emplace(text, extent);
    return extent;
}

void QtFaceSurface::printText(TwipsPoint topLeft, const std::string& text)
{
    const QPointF p = toPixels(topLeft);
    record({DrawOp::Kind::Text, p.x(), p.y(), 0, 0, text, m_Fore.rgb(), 0, 1});
}

QRectF QtFaceSurface::textBounds(const std::string& text) const
{
    if (const auto known = m_TextBounds.find(text); known != m_TextBounds.end())
        return known->second;
    // The ink, which italics and some glyphs carry past the advance, and the advance
    // box; with room for hinting and antialiasing.
    const QFontMetricsF metrics(m_Font, &m_MeasuringDevice);
    const QString qtText = QString::fromStdString(text);
    const QRectF ink = metrics.boundingRect(qtText).translated(0, metrics.ascent());
    const QRectF advance(0, 0, metrics.horizontalAdvance(qtText), metrics.height());
    const double margin = 2 + metrics.height() / 4;
    const QRectF bounds = ink.united(advance).adjusted(-margin, -margin, margin, margin);
    if (m_TextBounds.size() >= kMaxKeptExtents)
        m_TextBounds.clear();
    m_TextBounds.emplace(text, bounds);
    return bounds;
}

QRect QtFaceSurface::deviceBounds(const DrawOp& op) const
{
    // Half the pen (its round caps reach as far), and a pixel to spare: a pixel is
    // touched where any of it lies within half the pen of the line.
    const double reach = op.penWidth / 2.0 + 1;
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
    case DrawOp::Kind::Text:
        bounds = textBounds(op.text).translated(op.x1, op.y1);
        break;
    }
    const double dpr = m_Shown.frame.devicePixelRatio;
    return QRectF(bounds.topLeft() * dpr, bounds.bottomRight() * dpr).toAlignedRect();
}

QtFaceSurface::LayerChange QtFaceSurface::changeOf(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after) const
{
    LayerChange change;
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (before[i] == after[i]) {
            change.noneKept = false;
        } else {
            change.before |= deviceBounds(before[i]);
            change.after |= deviceBounds(after[i]);
        }
    }
    for (std::size_t i = common; i < before.size(); ++i)
        change.before |= deviceBounds(before[i]);
    for (std::size_t i = common; i < after.size(); ++i)
        change.after |= deviceBounds(after[i]);
    return change;
}

void QtFaceSurface::allocate(const PictureFrame& frame)
{
    // A painter holds its image's size and resolution from its start.
    m_KeptPainter.reset();
    if (m_Kept.size() != frame.deviceSize)
        m_Kept = frame.deviceSize.isEmpty() ? QImage() : QImage(frame.deviceSize, kFormat);
    if (m_Kept.isNull())
        return;
    m_Kept.setDevicePixelRatio(frame.devicePixelRatio);
    setResolution(m_Kept, frame.twipsX, frame.twipsY);
}

void QtFaceSurface::paintOp(QPainter& painter, const DrawOp& op) const
{
    QPen pen(QColor::fromRgb(op.fore), op.penWidth);
    pen.setCapStyle(Qt::RoundCap);
    switch (op.kind) {
    case DrawOp::Kind::Circle:
        painter.setPen(pen);
        painter.setBrush(QColor::fromRgb(op.fill));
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
        painter.setPen(QColor::fromRgb(op.fore));
        const QFontMetricsF metrics(m_Font, painter.device());
        painter.drawText(QPointF(op.x1, op.y1 + metrics.ascent()), QString::fromStdString(op.text));
        break;
    }
    }
}

void QtFaceSurface::paintKept(const std::vector<DrawOp>& ops, const QRect& area)
{
    if (ops.empty())
        return;
    // Kept from one picture to the next: starting a painter costs more than a
    // second hand.
    if (!m_KeptPainter) {
        m_KeptPainter = std::make_unique<QPainter>(&m_Kept);
        m_KeptPainter->setRenderHint(QPainter::Antialiasing);
        m_KeptPainter->setRenderHint(QPainter::TextAntialiasing);
        m_KeptPainter->setFont(m_Font);
    }
    QPainter& painter = *m_KeptPainter;
    const double dpr = m_Kept.devicePixelRatio();
    const bool whole = area == m_Kept.rect();
    if (whole) {
        painter.setClipping(false);
    } else {
        // In device-independent pixels; the paint engine maps it back to exactly
        // area's device pixels.
        painter.setClipRect(QRectF(area.x() / dpr, area.y() / dpr, area.width() / dpr, area.height() / dpr));
    }
    for (const DrawOp& op : ops) {
        if (!whole && fillsAlone(op, area))
            fillArea(m_Kept, area, QColor::fromRgb(op.fill));
        else if (whole || deviceBounds(op).intersects(area))
            paintOp(painter, op);
    }
}

bool QtFaceSurface::fillsAlone(const DrawOp& op, const QRect& area) const
{
    if (op.kind != DrawOp::Kind::Circle)
        return false;
    // Inside the pen's inner edge, less a device pixel and a half for antialiasing,
    // the circle paints its opaque fill and nothing else; a rectangle whose corners
    // lie there lies there whole, as the ellipse is convex.
    const double dpr = m_Shown.frame.devicePixelRatio;
    const double inset = op.penWidth * dpr / 2 + 1.5;
    const double rx = op.x2 * dpr - inset;
    const double ry = op.y2 * dpr - inset;
    if (rx <= 0 || ry <= 0)
        return false;
    const double cx = op.x1 * dpr;
    const double cy = op.y1 * dpr;
    const auto inside = [&](double x, double y) {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    const double left = area.left();
    const double top = area.top();
    const double right = left + area.width();
    const double bottom = top + area.height();
    return inside(left, top) && inside(right, top) && inside(left, bottom) && inside(right, bottom);
}

void QtFaceSurface::present()
{
    if (!m_Recording)
        return;
    m_Recording = false;
    m_Next.layers.resize(m_NextLayers);
    Picture& next = m_Next;
    const bool fresh = !m_HaveShown || !(next.frame == m_Shown.frame) || next.layers.size() != m_Shown.layers.size();
    if (fresh)
        allocate(next.frame);
    // Bounds are taken at the new picture's resolution, with its font.
    m_Shown.frame = next.frame;
    const QRect whole = m_Kept.rect();
    if (whole.isEmpty()) {
        std::swap(m_Shown, m_Next);
        m_HaveShown = true;
        return;
    }

    // The kept image is brought up to date where its layer changed: there the back
    // colour is put back and the layer's operations are painted over it. Where all
    // of them changed, the image outside their old bounds is the back colour
    // already, so only those bounds are put back. The layers painted at each paint
    // only add where they changed.
    QRect changed = whole;
    QRect restore = whole;
    if (!fresh) {
        const LayerChange change = changeOf(m_Shown.layers.front(), next.layers.front());
        changed = (change.before | change.after) & whole;
        restore = (change.noneKept ? change.before : changed) & whole;
    }
    if (!restore.isEmpty())
        fillArea(m_Kept, restore, next.frame.back);
    if (!changed.isEmpty())
        paintKept(next.layers.front(), changed);
    for (std::size_t k = 1; !fresh && k < next.layers.size(); ++k) {
        const LayerChange change = changeOf(m_Shown.layers[k], next.layers[k]);
        changed = (changed | change.before | change.after) & whole;
    }
    std::swap(m_Shown, m_Next);
    m_HaveShown = true;

    if (!changed.isEmpty() && m_Presented) {
        const double dpr = m_Shown.frame.devicePixelRatio;
        m_Presented(QRectF(changed.x() / dpr, changed.y() / dpr, changed.width() / dpr, changed.height() / dpr)
                .toAlignedRect());
    }
}

void QtFaceSurface::paint(QPainter& painter, const QRect& area) const
{
    if (m_Kept.isNull())
        return;
    painter.drawImage(QPointF(0, 0), m_Kept);
    if (m_Shown.layers.size() < 2)
        return;
    // A clip of the painter's own lets the raster engine write a line's pixels
    // straight into the image: under the window's clip alone it blends them span
    // by span, at twice the cost.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_Font);
    const double dpr = m_Shown.frame.devicePixelRatio;
    const QRect device = QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr).toAlignedRect();
    for (std::size_t k = 1; k < m_Shown.layers.size(); ++k) {
        for (const DrawOp& op : m_Shown.layers[k]) {
            if (deviceBounds(op).intersects(device))
                paintOp(painter, op);
        }
    }
}

} // namespace maruclock
