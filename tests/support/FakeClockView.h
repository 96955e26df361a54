#pragma once

#include "RecordingSurface.h"
#include "base/Beeper.h"
#include "clock/ClockView.h"
#include "settings/SettingsStore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace maruclock::test {

// The clock window's port with everything it was asked recorded.
class FakeClockView : public ClockView {
public:
    FakeClockView(double widthTwips = 975, double heightTwips = 855) : face(widthTwips, heightTwips) {}

    FaceSurface& surface() override { return face; }
    ShapeMetrics shapeMetrics() const override;
    void setRoundShape(const std::optional<PixelRect>& box) override { region = box; ++regionChanges; }
    void setCaptionBarVisible(bool visible) override { captionBarVisible = visible; }
    void setTopMost(bool topMost) override { topMostCalls.push_back(topMost); }
    void setChimeTimerRunning(bool running) override { chimeTimerRunning = running; }
    void runAlarm(const std::string& caption) override;
    void runSettingsDialog(ClockSettings& settings) override;
    void repaintFromSurface() override { ++repaints; }
    void closeWindow() override { ++closeRequests; }

    RecordingSurface face;
    std::optional<PixelRect> region;
    int regionChanges = 0;
    std::optional<bool> captionBarVisible;
    std::vector<bool> topMostCalls;
    bool chimeTimerRunning = false;
    std::vector<std::string> alarms;
    // Runs while the alarm is "open", before the user confirms it.
    std::function<void()> whileAlarmOpen;
    // Runs while the settings dialog is "open"; edits stand for the user's OK.
    std::function<void(ClockSettings&)> whileSettingsOpen;
    std::vector<bool> topMostDuringSettings;
    int repaints = 0;
    int closeRequests = 0;
};

class CountingBeeper : public Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A settings store in memory.
class MemoryStore : public SettingsStore {
public:
    std::optional<std::string> readText(std::string_view key) const override;
    void writeText(std::string_view key, const std::string& text) override;

    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> writeOrder;
};

} // namespace maruclock::test
