#pragma once

#include "ClockFace.h"
#include "ClockView.h"
#include "Countdown.h"
#include "HourlyChime.h"
#include "MenuModel.h"
#include "alarm/AlarmTrigger.h"
#include "base/Beeper.h"
#include "base/TimeSource.h"
#include "settings/ClockSettings.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <string>

namespace maruclock {

// The clock's behaviour: its mode, the tick, the face, the shape, the menu commands,
// the countdown, the alarm and the chime. The real window forwards its events here
// and does what its view is asked.
class ClockController {
public:
    ClockController(ClockView& view, const TimeSource& time, Beeper& beeper, ClockSettings& settings);

    // Reads the settings and paints the first face.
    void load(const SettingsStore& store, const Font& initialFont);
    // Writes the settings to the store.
    void writeSettings(SettingsStore& store) const;

    // The window's tick, just after each wall-clock second begins; a tick that
    // finds the second unchanged does nothing.
    void onTick();
    void onResize();
    void onDoubleClick();
    void onMenuPopup(); // the menu is about to open
    void onMenuCommand(MenuCommand command);
    void onChimeTimer(); // the chime's pacing timer fired
    // A countdown of any length from 1 minute, as a countdown item of the menu
    // starts one: it replaces any countdown under way and draws the face.
    void onCountdownRequest(std::int16_t minutes);
    // The user confirmed the alarm: back to clock mode.
    void onAlarmConfirmed();
    // The settings dialog closed, confirmed or not.
    void onSettingsClosed();

    const MenuModel& menu() const { return m_Menu; }
    bool round() const { return m_Round; }
    bool topMost() const { return m_TopMost; }
    std::int16_t hourDivisions() const { return m_Countdown.hourDivisions(); }
    std::int16_t minuteDivisions() const { return m_Countdown.minuteDivisions(); }
    // The running countdown's length in minutes; 0 in clock mode.
    std::int16_t countdownMinutes() const { return m_Countdown.minutes(); }
    // The alarm is open, waiting for the user to confirm it.
    bool alarmOpen() const { return m_AlarmTrigger.alarmOpen(); }
    bool settingsOpen() const { return m_SettingsOpen; }
    // The read-out of the last face: "hh:mm", or the remaining seconds.
    const std::string& readout() const { return m_Readout; }

private:
    // Draws the face, then opens the alarm if the countdown it shows has run out.
    void refreshFace();
    void refreshFace(const LocalDateTime& now);
    // One picture of the face at now; the remaining seconds it shows in countdown mode.
    std::optional<std::int64_t> drawFace(const LocalDateTime& now);
    // The window's font and outline for the current mode; the colours that go with
    // the mode (the window's background, the edge circle's fill) are the face's.
    void applyShape();

    void toggleTopMost();
    void openSettings();

    ClockView& m_View;
    const TimeSource& m_Time;
    Beeper& m_Beeper;
    ClockSettings& m_Settings;
    MenuModel m_Menu;
    HourlyChime m_Chime;
    Countdown m_Countdown;
    AlarmTrigger m_AlarmTrigger;

    bool m_Round = true;
    bool m_TopMost = false;
    bool m_SettingsOpen = false;
    int m_LastSecond = 0; // of the last tick-driven face
    std::string m_Readout;
};

} // namespace maruclock
