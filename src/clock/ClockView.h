#pragma once

#include "FaceSurface.h"
#include "WindowShape.h"
#include "base/Units.h"
#include "settings/ClockSettings.h"

#include <optional>
#include <string>

namespace maruclock {

// What the clock's behaviour asks of the real window it runs in.
class ClockView {
public:
    virtual ~ClockView() = default;

    virtual FaceSurface& surface() = 0;
    virtual ShapeMetrics shapeMetrics() const = 0;

    // Cut the window to the circle inscribed in box (pixels of the outer window), or
    // make it a plain rectangle again.
    virtual void setRoundShape(const std::optional<PixelRect>& box) = 0;
    virtual void setCaptionBarVisible(bool visible) = 0;
    virtual void setTopMost(bool topMost) = 0;
    // The chime's two-second one-shot pacing timer.
    virtual void setChimeTimerRunning(bool running) = 0;

    // Modal: return once the user has confirmed the alarm.
    virtual void runAlarm(const std::string& text) = 0;
    // Modal: the settings dialog, which writes settings only when confirmed.
    virtual void runSettingsDialog(ClockSettings& settings) = 0;

    // Show the surface's last picture again, without drawing anew.
    virtual void repaintFromSurface() = 0;
    // Close the clock window; its unload follows.
    virtual void closeWindow() = 0;
};

} // namespace maruclock
