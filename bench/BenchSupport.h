#pragma once

#include "clock/ClockView.h"
#include "base/TimeSource.h"
#include "clock/widgets/QtFaceSurface.h"

#include <QImage>
#include <QSize>

namespace maruclock::bench {

// A clock the benchmark sets; steady time follows the wall clock's seconds.
class SetTime : public TimeSource {
public:
    LocalDateTime now() const override { return m_Now; }
    std::int64_t steadyMilliseconds() const override { return m_Now.localMilliseconds(); }

    void set(const LocalDateTime& now) { m_Now = now; }
    // One wall-clock second on, carried into minutes and hours of the same day.
    void nextSecond();

private:
    LocalDateTime m_Now{2026, 3, 1, 10, 10, 20, 0};
};

// The clock window's port around the real Qt surface, with an image in the
// window's pixel format in place of the window: each rectangle the surface presents
// is painted on it as the window's paint event does (a painter begun on it, clipped
// to the rectangle), so DrawClock costs what the window pays but for sending the
// pixels to the X server.
class SurfacePort : public ClockView {
public:
    // logicalPixels: the client area's side in device-independent pixels; twips
    // per pixel are those of a 96 DPI screen.
    SurfacePort(int logicalPixels, double devicePixelRatio);

    FaceSurface& surface() override { return m_Surface; }
    ShapeMetrics shapeMetrics() const override;
    void setRoundShape(const std::optional<PixelRect>&) override {}
    void setCaptionBarVisible(bool) override {}
    void setTopMost(bool) override {}
    void setChimeTimerRunning(bool) override {}
    void runAlarm(const std::string&) override {}
    void runSettingsDialog(ClockSettings&) override {}
    void repaintFromSurface() override {}
    void closeWindow() override {}

    const QImage& windowImage() const { return m_Window; }

    static constexpr double kTwipsPerPixel = 15;

private:
    QSize m_Size;
    QtFaceSurface m_Surface;
    QImage m_Window;
};

} // namespace maruclock::bench
