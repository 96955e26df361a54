#pragma once

#include "ClockFace.h"
#include "WindowShape.h"
#include "base/Font.h"
#include "base/Units.h"
#include "settings/ClockSettings.h"

#include <optional>
#include <string>

namespace maruclock {

// What the clock's behaviour asks of the real window it runs in. Text is measured in
// the face's font (TextMeasure).
class ClockView : public TextMeasure {
public:
    // The client area, which the face fills.
    virtual TwipsSize faceSize() const = 0;
    // The window's font, in which the face's text is measured and printed.
    virtual void setFaceFont(const Font& font) = 0;
    // Shows a new picture of the face.
    virtual void showFace(const FaceModel& face) = 0;
    // Shows the last picture again, without drawing anew.
    virtual void repaintFace() = 0;

    virtual ShapeMetrics shapeMetrics() const = 0;
    // Cut the window to the circle inscribed in box (pixels of the outer window), or
    // make it a plain rectangle again.
    virtual void setRoundShape(const std::optional<PixelRect>& box) = 0;
    virtual void setCaptionBarVisible(bool visible) = 0;
    virtual void setTopMost(bool topMost) = 0;
    // The chime's two-second one-shot pacing timer.
    virtual void setChimeTimerRunning(bool running) = 0;

    // Opens the alarm, modal to the clock, and returns at once; the window calls
    // ClockController::onAlarmConfirmed once the user has confirmed it.
    virtual void openAlarm(const std::string& text) = 0;
    // Opens the settings dialog, modal to the clock, and returns at once. The dialog
    // writes settings only when confirmed; the window calls
    // ClockController::onSettingsClosed once it has closed either way.
    virtual void openSettingsDialog(ClockSettings& settings) = 0;

    // Close the clock window; its unload follows.
    virtual void closeWindow() = 0;
};

} // namespace maruclock
