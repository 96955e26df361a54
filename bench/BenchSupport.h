#pragma once

#include "base/TimeSource.h"
#include "clock/ClockView.h"
#include "clock/widgets/FaceImage.h"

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

// The clock window's port around the real face image, with an image in the
// window's pixel format in place of the window: each rectangle a new face changes is
// painted on it as the window's paint event does (a painter begun on it, clipped to
// the rectangle), so a face costs what the window pays but for Qt's repaint and
// sending the pixels to the X server.
class FacePort : public ClockView {
public:
    // logicalPixels: the client area's side in device-independent pixels; twips
    // per pixel are those of a 96 DPI screen.
    FacePort(int logicalPixels, double devicePixelRatio);

    TwipsSize faceSize() const override { return m_Face.size(); }
    TwipsSize textSize(const std::string& text) override { return m_Face.textSize(text); }
    void setFaceFont(const Font& font) override { m_Face.setFont(font); }
    void showFace(const FaceModel& face) override;
    void repaintFace() override {}
    ShapeMetrics shapeMetrics() const override;
    void setRoundShape(const std::optional<PixelRect>&) override {}
    void setCaptionBarVisible(bool) override {}
    void setTopMost(bool) override {}
    void setChimeTimerRunning(bool) override {}
    void openAlarm(const std::string&) override {}
    void openSettingsDialog(ClockSettings&) override {}
    void closeWindow() override {}

    const QImage& windowImage() const { return m_Window; }

private:
    QSize m_Size;
    FaceImage m_Face;
    QImage m_Window;
};

} // namespace maruclock::bench
