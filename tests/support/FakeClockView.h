#pragma once

#include "base/Beeper.h"
#include "clock/ClockView.h"
#include "settings/SettingsStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace maruclock::test {

// The clock window's port with everything it was asked recorded. Text is measured
// as 60 twips per character and 200 twips high.
class FakeClockView : public ClockView {
public:
    explicit FakeClockView(TwipsSize size = {975, 855}) : size(size) {}

    TwipsSize faceSize() const override { return size; }
    TwipsSize textSize(const std::string& text) override;
    void setFaceFont(const Font& font) override { this->font = font; }
    void showFace(const FaceModel& face) override { this->face = face; ++pictures; }
    void repaintFace() override { ++repaints; }
    ShapeMetrics shapeMetrics() const override;
    void setRoundShape(const std::optional<PixelRect>& box) override { region = box; ++regionChanges; }
    void setCaptionBarVisible(bool visible) override { captionBarVisible = visible; }
    void setTopMost(bool topMost) override { topMostCalls.push_back(topMost); }
    void setChimeTimerRunning(bool running) override { chimeTimerRunning = running; }
    void openAlarm(const std::string& text) override { alarms.push_back(text); }
    void openSettingsDialog(ClockSettings& settings) override;
    void closeWindow() override { ++closeRequests; }

    // The numeral with this label on the last face, if any.
    const FaceText* numeral(const std::string& label) const;

    static constexpr double kCharWidth = 60;
    static constexpr double kTextHeight = 200;

    TwipsSize size;
    Font font;
    FaceModel face; // the last one shown
    int pictures = 0;
    int repaints = 0;
    std::optional<PixelRect> region;
    int regionChanges = 0;
    std::optional<bool> captionBarVisible;
    std::vector<bool> topMostCalls;
    bool chimeTimerRunning = false;
    std::vector<std::string> alarms;
    // The settings the open settings dialog edits; the dialog's OK writes into them.
    ClockSettings* settingsDialog = nullptr;
    std::vector<bool> topMostDuringSettings;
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
