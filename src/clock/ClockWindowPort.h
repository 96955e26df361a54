#pragma once

#include "FaceSurface.h"
#include "WindowShape.h"
#include "settings/ClockSettings.h"

#include <optional>
#include <string>

namespace maruclock {

// What the clock logic asks of the real window it runs in.
class ClockWindowPort {
public:
    virtual ~ClockWindowPort() = default;

    virtual FaceSurface& surface() = 0;
    virtual ShapeMetrics shapeMetrics() const = 0;

    // Cut the window to the ellipse in box, or make it a plain rectangle again.
    virtual void setWindowRegion(const std::optional<PixelBox>& box) = 0;
    virtual void setCaptionBarVisible(bool visible) = 0;
    virtual void setTopMost(bool topMost) = 0;
    // The chime's two-second one-shot timer.
    virtual void setChimeTimerRunning(bool running) = 0;

    // Modal: return once the user has confirmed the alarm.
    virtual void runAlarm(const std::string& caption) = 0;
    // Modal: the settings dialog, which writes settings only when confirmed.
    virtual void runSettingsDialog(ClockSettings& settings) = 0;

    // Show the surface's last picture again, without drawing anew.
    virtual void repaintFromSurface() = 0;
    // Close the clock window; its unload follows.
    virtual void closeWindow() = 0;
};

} // namespace maruclock
