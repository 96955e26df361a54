#pragma once

#include "ClockWindowPort.h"
#include "CountdownTimer.h"
#include "HourlyChime.h"
#include "PopupMenu.h"
#include "TimeSource.h"
#include "alarm/Beeper.h"
#include "settings/ClockSettings.h"
#include "settings/SettingsPersistence.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <string>

namespace maruclock {

// The clock window's behaviour: its state, the tick, the face, the shape, the menu
// commands, the countdown and the chime. The real window forwards its events here
// and does what the port is asked.
//
// Invariant: clock mode is m_TimerMinutes == 0 with m_HourDiv == 12 and
// m_MinDiv == 60; countdown mode is m_TimerMinutes == N != 0 with m_HourDiv == 0
// and m_MinDiv == N.
class ClockWindow {
public:
    ClockWindow(ClockWindowPort& port, const TimeSource& time, Beeper& beeper, ClockSettings& settings);

    // Reads the settings and paints the first face.
    void Load(const SettingsStore& store, const InitialFont& initialFont);
    // Writes the settings back.
    void Unload(SettingsStore& store) const;

    void onTick();        // every 100 ms
    void onResize();
    void onDoubleClick();
    void onMenuPopup();   // the menu is about to open
    void onMenuCommand(int index);
    void onChimeTimer();  // the chime's timer fired

    void DrawClock();
    void ApplyShape(bool round);

    const PopupMenu& menu() const { return m_Menu; }
    bool round() const { return m_Round; }
    bool topMost() const { return m_TopMost; }
    std::int16_t hourDivisions() const { return m_HourDiv; }
    std::int16_t minuteDivisions() const { return m_MinDiv; }
    std::int16_t timerMinutes() const { return m_TimerMinutes; }
    // The read-out of the last face: "hh:mm", or the remaining seconds.
    const std::string& readout() const { return s_Text; }

private:
    void startCountdown(std::int16_t minutes);
    void returnToClockMode();
    void toggleTopMost();
    void runSettingsCommand();
    void checkCountdownExpiry();

    ClockWindowPort& m_Port;
    const TimeSource& m_Time;
    Beeper& m_Beeper;
    ClockSettings& m_Settings;
    PopupMenu m_Menu;
    HourlyChime m_Chime;

    bool m_Round = true;
    bool m_TopMost = false;
    std::int16_t m_HourDiv = 12;
    std::int16_t m_MinDiv = 60;
    std::int16_t m_TimerMinutes = 0;
    CountdownTimer m_TimerStart;
    std::int64_t m_RemainingSeconds = 0; // of the last face, in countdown mode
    bool m_AlarmOpen = false;
    int s_LastSecond = 0;
    std::string s_Text;
};

} // namespace maruclock
