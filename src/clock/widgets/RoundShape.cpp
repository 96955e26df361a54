/*
 * Turns a circle into rows of device pixels and applies them as the window's input shape, bounding
 * shape or Qt mask, whichever is accepted. set() stores the circle and reapply() chooses the form,
 * also when the compositor watch fires; with a compositor the bounding cut is held in
 * m_CutAfterPaint until the event filter has seen a paint.
 */
#include "RoundShape.h"

#include "clock/WindowShape.h"
#include "platform/widgets/CompositorWatch.h"
#include "platform/widgets/X11Window.h"

#include <QEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <vector>

namespace maruclock {

namespace {

QRegion regionOf(const std::vector<PixelSpan>& spans)
{
    std::vector<QRect> rows;
    rows.reserve(spans.size());
    for (const PixelSpan& span : spans)
        rows.emplace_back(span.x, span.y, span.width, 1);
    QRegion region;
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

// The box at a device pixel ratio, grown by some device pixels on every side.
PixelRect scaled(const PixelRect& box, double ratio, int grow)
{
    const auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    const int x = device(box.x) - grow;
    const int y = device(box.y) - grow;
    // The far edge is rounded, not the width: at ratio 1.5, x 1 and width 3 give edges 2 and 6, so
    // width 4; with grow 1 they are 1 and 7, so width 6.
    return {x, y, device(box.x + box.width) + grow - x, device(box.y + box.height) + grow - y};
}

} // namespace

RoundShape::RoundShape(QWidget& window, std::function<void()> changed)
    : m_Window(window), m_Changed(std::move(changed))
{
    m_Window.installEventFilter(this);
}

bool RoundShape::eventFilter(QObject* watched, QEvent* event)
{
    // Cut once the paint has gone to the server, at the event loop's next turn.
    if (event->type() == QEvent::Paint && m_CutAfterPaint) {
        QTimer::singleShot(0, this, [this] {
            // Checked again because reapply() or an earlier timer may have emptied it since the
            // paint.
            if (m_CutAfterPaint)
                setWindowShape(m_Window, *m_CutAfterPaint);
            m_CutAfterPaint.reset();
        });
    }
    return QObject::eventFilter(watched, event);
}

bool RoundShape::composited()
{
    if (m_Compositor == nullptr) {
        m_Compositor = new CompositorWatch(m_Window, [this](bool) {
            reapply();
            m_Changed();
        });
    }
    return m_Compositor->active();
}

bool RoundShape::translucent() const
{
    return m_Circle && m_Compositor != nullptr && m_Compositor->active();
}

void RoundShape::set(const std::optional<PixelRect>& circle)
{
    m_Circle = circle;
    reapply();
}

void RoundShape::reapply()
{
    const bool blended = composited();
    std::optional<QRegion> exact;
    std::optional<QRegion> grown;
    if (m_Circle) {
        const double ratio = m_Window.devicePixelRatioF();
        exact = regionOf(ellipseSpans(scaled(*m_Circle, ratio, 0)));
        grown = regionOf(ellipseSpans(scaled(*m_Circle, ratio, 1)));
    }
    // A cut still waiting belongs to the previous shape and must not be applied over the new one.
    m_CutAfterPaint.reset();
    if (blended && m_Circle && setInputShape(m_Window, exact)) {
        m_CutAfterPaint = grown;
    } else if (setWindowShape(m_Window, exact)) {
        setInputShape(m_Window, std::nullopt);
    } else if (m_Circle) {
        // Off X11 (or without its SHAPE extension): Qt's own mask, in device-independent pixels, which clips
        // painting as well.
        m_Window.setMask(regionOf(ellipseSpans(*m_Circle)));
    } else {
        m_Window.clearMask();
    }
    // Also brings the paint that a waiting cut depends on, since the event filter starts its timer
    // there.
    m_Window.update();
}

} // namespace maruclock
