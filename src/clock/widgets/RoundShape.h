#pragma once

#include "base/Units.h"

#include <QObject>
#include <QRegion>

#include <functional>
#include <optional>

class QWidget;

namespace maruclock {

class CompositorWatch;

// Cuts a window to a circle, or makes it a rectangle again, in the form the desktop
// can show at the moment:
//   - no compositor: the window is cut to the exact pixels of the circle and
//     painted opaque;
//   - a compositor: the window takes input only inside the circle and is painted
//     with an antialiased edge on transparent corners; it is also cut to the circle
//     grown by one pixel, so that a compositor that does not blend alpha shows at
//     worst a one-pixel fringe, never the corners. The cut waits for the window's
//     next paint: the server paints nothing outside a window's shape, and a
//     compositor that shows the window's pixels but not its shape (weston, sway)
//     would go on showing what was painted in the corners before.
// Follows the compositor as it starts and stops. Shapes are computed at the
// window's device resolution.
class RoundShape : public QObject {
public:
    // changed: called after the form changed because the compositor came or went,
    // so the window repaints.
    RoundShape(QWidget& window, std::function<void()> changed);

    // The circle's bounding box in the outer window's device-independent pixels, or
    // none for a rectangle.
    void set(const std::optional<PixelRect>& circle);
    // Computes the shape again, for a new device pixel ratio.
    void reapply();

    const std::optional<PixelRect>& circle() const { return m_Circle; }
    // Round, and painted with transparent corners.
    bool translucent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool composited();

    QWidget& m_Window;
    std::function<void()> m_Changed;
    CompositorWatch* m_Compositor = nullptr; // made with the first shape
    std::optional<PixelRect> m_Circle;
    std::optional<QRegion> m_CutAfterPaint; // the bounding shape that waits for the next paint
};

} // namespace maruclock
