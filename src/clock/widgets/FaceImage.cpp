#include "FaceImage.h"

#include "platform/widgets/QtColour.h"
#include "platform/widgets/QtFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace maruclock {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr QImage::Format kFormat = QImage::Format_RGB32;

// Gives image the screen's resolution, at which the font has its size in pixels.
void setResolution(QImage& image, const TwipsPerPixel& tpp)
{
    image.setDotsPerMeterX(qRound(tpp.dotsPerInchX() / kMetresPerInch));
    image.setDotsPerMeterY(qRound(tpp.dotsPerInchY() / kMetresPerInch));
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

QPen roundPen(Colour colour, int widthPx)
{
    QPen pen(toQColor(colour), widthPx);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Half the pen (its round caps reach as far), and a pixel to spare: a pixel is
// touched where any of it lies within half the pen of the line.
double reachOf(int penWidthPx)
{
    return penWidthPx / 2.0 + 1;
}

} // namespace

FaceImage::FaceImage() : m_MeasuringDevice(1, 1, kFormat)
{
    setResolution(m_MeasuringDevice, m_Tpp);
}

void FaceImage::setGeometry(QSize logicalSize, const TwipsPerPixel& tpp, double devicePixelRatio)
{
    logicalSize = logicalSize.expandedTo(QSize(0, 0));
    devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (logicalSize == m_LogicalSize && tpp.x == m_Tpp.x && tpp.y == m_Tpp.y && devicePixelRatio == m_DevicePixelRatio)
        return;
    m_LogicalSize = logicalSize;
    m_Tpp = tpp;
    m_DevicePixelRatio = devicePixelRatio;
    setResolution(m_MeasuringDevice, m_Tpp);
    m_Texts.clear();
    m_Stale = QRect(QPoint(0, 0), deviceSize());
}

void FaceImage::setFont(const Font& font)
{
    const QFont qtFont = toQFont(font);
    if (m_FontSet && qtFont == m_Font)
        return;
    m_Font = qtFont;
    m_FontSet = true;
    m_Texts.clear();
    m_Stale = QRect(QPoint(0, 0), deviceSize());
}

TwipsSize FaceImage::size() const
{
    return m_Tpp.twips(m_LogicalSize.width(), m_LogicalSize.height());
}

QSize FaceImage::deviceSize() const
{
    return (QSizeF(m_LogicalSize) * m_DevicePixelRatio).toSize();
}

const FaceImage::TextMetrics& FaceImage::metricsOf(const std::string& text) const
{
    if (const auto known = m_Texts.find(text); known != m_Texts.end())
        return known->second;
    const QFontMetricsF metrics(m_Font, &m_MeasuringDevice);
    const QString qtText = QString::fromStdString(text);
    const QRectF advance(0, 0, metrics.horizontalAdvance(qtText), metrics.height());
    // The ink, which italics and some glyphs carry past the advance, and the advance
    // box; with room for hinting and antialiasing.
    const QRectF ink = metrics.boundingRect(qtText).translated(0, metrics.ascent());
    const double margin = 2 + metrics.height() / 4;
    if (m_Texts.size() >= kMaxKeptTexts)
        m_Texts.clear();
    const TextMetrics measured{m_Tpp.twips(advance.width(), advance.height()),
        ink.united(advance).adjusted(-margin, -margin, margin, margin)};
    return m_Texts.emplace(text, measured).first->second;
}

TwipsSize FaceImage::textSize(const std::string& text)
{
    return metricsOf(text).size;
}

QPointF FaceImage::toPixels(TwipsPoint p) const
{
    return {m_Tpp.pixelsX(p.x), m_Tpp.pixelsY(p.y)};
}

QPointF FaceImage::alignedForPen(QPointF p, int penWidth) const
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

QRect FaceImage::deviceBounds(const QRectF& logical) const
{
    const double dpr = m_DevicePixelRatio;
    return QRectF(logical.topLeft() * dpr, logical.bottomRight() * dpr).toAlignedRect();
}

QRectF FaceImage::toLogical(const QRect& device) const
{
    const double dpr = m_DevicePixelRatio;
    return {device.x() / dpr, device.y() / dpr, device.width() / dpr, device.height() / dpr};
}

QRect FaceImage::boundsOf(const FaceDial& dial) const
{
    if (!dial.edge)
        return {};
    const QPointF c = toPixels(dial.centre);
    const double rx = m_Tpp.pixelsX(dial.edge->radius);
    const double ry = m_Tpp.pixelsY(dial.edge->radius);
    const double reach = reachOf(FaceModel::kEdgePenPx);
    return deviceBounds(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry).adjusted(-reach, -reach, reach, reach));
}

QRect FaceImage::boundsOf(const FaceHand& hand, TwipsPoint centre) const
{
    const QPointF from = alignedForPen(toPixels(centre), hand.penWidthPx);
    const QPointF to = alignedForPen(toPixels(hand.tip), hand.penWidthPx);
    const double reach = reachOf(hand.penWidthPx);
    return deviceBounds(QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach));
}

QRect FaceImage::boundsOf(TwipsPoint dot) const
{
    const QPointF p = toPixels(dot);
    const double reach = reachOf(FaceModel::kMarkPenPx);
    return deviceBounds(QRectF(p.x() - reach, p.y() - reach, 2 * reach, 2 * reach));
}

QRect FaceImage::boundsOf(const FaceText& text) const
{
    return deviceBounds(metricsOf(text.text).bounds.translated(toPixels(text.topLeft)));
}

QRect FaceImage::boundsOf(const std::optional<FaceText>& text) const
{
    return text ? boundsOf(*text) : QRect();
}

QRect FaceImage::boundsOf(const std::optional<FaceHand>& hand, TwipsPoint centre) const
{
    return hand ? boundsOf(*hand, centre) : QRect();
}

QRect FaceImage::stillChange(const FaceModel& before, const FaceModel& after) const
{
    if (before.dial != after.dial || before.hands.size() != after.hands.size())
        return QRect(QPoint(0, 0), deviceSize());
    // The dial is the same, and so is the centre the hands start from.
    const TwipsPoint centre = after.dial.centre;
    QRect changed;
    if (before.readout != after.readout)
        changed |= boundsOf(before.readout) | boundsOf(after.readout);
    for (std::size_t i = 0; i < before.hands.size(); ++i) {
        if (before.hands[i] != after.hands[i])
            changed |= boundsOf(before.hands[i], centre) | boundsOf(after.hands[i], centre);
    }
    return changed;
}

QRect FaceImage::show(const FaceModel& face)
{
    // Bounds are taken at the current size, resolution and font, those of the picture
    // before too: where these changed, all of the image is stale already.
    const QRect whole(QPoint(0, 0), deviceSize());
    QRect secondHand;
    if (m_HaveFace) {
        m_Stale |= stillChange(m_Face, face);
        if (m_Face.secondHand != face.secondHand)
            secondHand = boundsOf(m_Face.secondHand, m_Face.dial.centre) | boundsOf(face.secondHand, face.dial.centre);
    } else {
        m_Stale = whole;
    }
    m_Stale &= whole;
    m_Face = face;
    m_HaveFace = true;
    const QRect changed = (m_Stale | secondHand) & whole;
    return changed.isEmpty() ? QRect() : toLogical(changed).toAlignedRect();
}

bool FaceImage::fillsAlone(const FaceDial& dial, const QRect& area) const
{
    if (!dial.edge)
        return false;
    // Inside the pen's inner edge, less a device pixel and a half for antialiasing,
    // the circle paints its opaque fill and nothing else; a rectangle whose corners
    // lie there lies there whole, as the ellipse is convex.
    const double dpr = m_DevicePixelRatio;
    const double inset = FaceModel::kEdgePenPx * dpr / 2 + 1.5;
    const double rx = m_Tpp.pixelsX(dial.edge->radius) * dpr - inset;
    const double ry = m_Tpp.pixelsY(dial.edge->radius) * dpr - inset;
    if (rx <= 0 || ry <= 0)
        return false;
    const QPointF centre = toPixels(dial.centre) * dpr;
    const auto inside = [&](double x, double y) {
        const double dx = (x - centre.x()) / rx;
        const double dy = (y - centre.y()) / ry;
        return dx * dx + dy * dy <= 1;
    };
    const double left = area.left();
    const double top = area.top();
    const double right = left + area.width();
    const double bottom = top + area.height();
    return inside(left, top) && inside(right, top) && inside(left, bottom) && inside(right, bottom);
}

void FaceImage::paintHand(QPainter& painter, const FaceHand& hand) const
{
    painter.setPen(roundPen(hand.colour, hand.penWidthPx));
    painter.drawLine(alignedForPen(toPixels(m_Face.dial.centre), hand.penWidthPx),
        alignedForPen(toPixels(hand.tip), hand.penWidthPx));
}

void FaceImage::paintStill()
{
    const QSize size = deviceSize();
    if (m_Kept.size() != size || m_Kept.devicePixelRatio() != m_DevicePixelRatio) {
        m_Kept = size.isEmpty() ? QImage() : QImage(size, kFormat);
        m_Kept.setDevicePixelRatio(m_DevicePixelRatio);
        setResolution(m_Kept, m_Tpp);
        m_Stale = m_Kept.rect();
    }
    const QRect area = m_Stale & m_Kept.rect();
    m_Stale = QRect();
    if (area.isEmpty())
        return;

    // The back colour first, and whatever reaches into the area over it, clipped to it.
    const FaceDial& dial = m_Face.dial;
    const bool whole = area == m_Kept.rect();
    const bool fillOnly = !whole && fillsAlone(dial, area);
    fillArea(m_Kept, area, toQColor(fillOnly ? dial.edge->fill : dial.background));
    const auto reaches = [&](const QRect& bounds) { return whole || bounds.intersects(area); };

    QPainter painter(&m_Kept);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_Font);
    // In device-independent pixels; the paint engine maps it back to exactly area's
    // device pixels.
    if (!whole)
        painter.setClipRect(toLogical(area));
    if (dial.edge && !fillOnly && reaches(boundsOf(dial))) {
        painter.setPen(roundPen(dial.edge->outline, FaceModel::kEdgePenPx));
        painter.setBrush(toQColor(dial.edge->fill));
        painter.drawEllipse(toPixels(dial.centre), m_Tpp.pixelsX(dial.edge->radius), m_Tpp.pixelsY(dial.edge->radius));
    }
    const double ascent = QFontMetricsF(m_Font, &m_Kept).ascent();
    const auto print = [&](const FaceText& text) {
        if (!reaches(boundsOf(text)))
            return;
        painter.setPen(toQColor(dial.foreColour));
        painter.drawText(toPixels(text.topLeft) + QPointF(0, ascent), QString::fromStdString(text.text));
    };
    for (const FaceText& numeral : dial.numerals)
        print(numeral);
    for (const TwipsPoint& dot : dial.dots) {
        if (!reaches(boundsOf(dot)))
            continue;
        painter.setPen(roundPen(dial.foreColour, FaceModel::kMarkPenPx));
        painter.drawPoint(toPixels(dot));
    }
    if (m_Face.readout)
        print(*m_Face.readout);
    for (const FaceHand& hand : m_Face.hands) {
        if (reaches(boundsOf(hand, dial.centre)))
            paintHand(painter, hand);
    }
}

void FaceImage::paint(QPainter& painter, const QRect& area)
{
    if (!m_Stale.isEmpty())
        paintStill();
    if (m_Kept.isNull())
        return;
    painter.drawImage(QPointF(0, 0), m_Kept);
    if (!m_Face.secondHand)
        return;
    // A clip of the painter's own lets the raster engine write a line's pixels
    // straight into the image: under the window's clip alone it blends them span
    // by span, at twice the cost.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    if (boundsOf(*m_Face.secondHand, m_Face.dial.centre).intersects(deviceBounds(area)))
        paintHand(painter, *m_Face.secondHand);
}

} // namespace maruclock
