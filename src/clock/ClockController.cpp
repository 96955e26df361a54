#include "ClockController.h"

#include "settings/StoredSettings.h"

#include <algorithm>
#include <cstdio>

namespace maruclock {

namespace {

std::string hoursAndMinutes(const LocalDateTime& t)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour % 100, t.minute % 100);
    return text;
}

std::int64_t floorMod(std::int64_t value, std::int64_t modulus)
{
    const std::int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    return (value - floorMod(value, divisor)) / divisor;
}

// What a countdown's dial shows: the elapsed time on the hands and the remaining
// seconds as the read-out, which stays at 0 once the countdown has run out, also
// while the alarm is open. The minute hand of a countdown longer than the presets
// turns once over all of its minutes, not with the minutes field.
DialTime countdownTime(std::int64_t elapsed, std::int64_t remaining, std::int32_t minutes)
{
    const std::int64_t elapsedMinutes = floorDiv(elapsed, 60);
    const std::int64_t minute = minutes > kLongestPresetMinutes ? elapsedMinutes : floorMod(elapsedMinutes, 60);
    return {0, minute, floorMod(elapsed, 60), std::to_string(std::max<std::int64_t>(remaining, 0))};
}

} // namespace

ClockController::ClockController(ClockView& view, const TimeSource& time, Beeper& beeper, ClockSettings& settings)
    : m_View(view), m_Time(time), m_Beeper(beeper), m_Settings(settings)
{
}

void ClockController::load(const SettingsStore& store, const Font& initialFont)
{
    const StoredSettings stored = readAllSettings(store, initialFont);
    m_Round = stored.round;
    m_TopMost = stored.topMost;
    m_Settings = stored.clock;
    m_View.setTopMost(m_TopMost);
    m_Chime.startAt(m_Time.now());
    m_Countdown.stop();
    m_Menu.prepare(m_TopMost, m_Settings);
    m_View.setCaptionBarVisible(!m_Round);
    applyShape();
    refreshFace();
}

void ClockController::writeSettings(SettingsStore& store) const
{
    writeAllSettings(store, StoredSettings{m_Round, m_TopMost, m_Settings});
}

void ClockController::onTick()
{
    const LocalDateTime now = m_Time.now();
    if (now.second == m_LastSecond)
        return;
    m_LastSecond = now.second;
    if (m_Chime.trigger(m_Settings.hourlyChime, now))
        m_View.setChimeTimerRunning(true);
    refreshFace(now);
}

void ClockController::onResize()
{
    // A round window has no border to resize it by, so its size changes from
    // outside (the window manager, another screen's density); the old circle would
    // clip the bigger window, or lie wholly outside the smaller one.
    if (m_Round)
        applyShape();
    refreshFace();
}

void ClockController::onDoubleClick()
{
    m_Round = !m_Round;
    m_View.setCaptionBarVisible(!m_Round);
    applyShape();
    refreshFace();
}

void ClockController::onMenuPopup()
{
    m_Menu.onPopup(m_Countdown.running());
}

void ClockController::onMenuCommand(MenuCommand command)
{
    switch (command) {
    case MenuCommand::Settings:
        openSettings();
        break;
    case MenuCommand::TopMost:
        toggleTopMost();
        break;
    case MenuCommand::Countdown1:
    case MenuCommand::Countdown2:
    case MenuCommand::Countdown3:
        if (const auto index = MenuModel::countdownIndex(command))
            onCountdownRequest(m_Settings.countdownMinutes[static_cast<std::size_t>(*index)]);
        break;
    case MenuCommand::StopCountdown:
        m_Countdown.stop();
        refreshFace();
        break;
    case MenuCommand::Exit:
        m_View.closeWindow();
        break;
    }
}

void ClockController::onChimeTimer()
{
    m_View.setChimeTimerRunning(false);
    m_Beeper.beep();
    if (m_Chime.beeped(m_Time.now().hour))
        m_View.setChimeTimerRunning(true);
}

void ClockController::onCountdownRequest(std::int16_t minutes)
{
    m_Countdown.start(minutes, m_Time.now(), m_Time.steadyMilliseconds());
    refreshFace();
}

void ClockController::onAlarmConfirmed()
{
    m_AlarmTrigger.confirmed();
    // The face turns to clock mode at the next tick.
    m_Countdown.stop();
    m_View.repaintFace();
}

void ClockController::onSettingsClosed()
{
    m_SettingsOpen = false;
    m_View.setTopMost(m_TopMost);
    m_Menu.refreshCountdownItems(m_Settings);
    applyShape();
    refreshFace();
}

void ClockController::refreshFace()
{
    refreshFace(m_Time.now());
}

void ClockController::refreshFace(const LocalDateTime& now)
{
    const std::optional<std::int64_t> remaining = drawFace(now);
    if (m_Countdown.running() && m_AlarmTrigger.due(remaining))
        m_View.openAlarm(m_Settings.alarmText);
}

std::optional<std::int64_t> ClockController::drawFace(const LocalDateTime& now)
{
    FaceInput input;
    input.size = m_View.faceSize();
    input.round = m_Round;
    input.hourDivisions = m_Countdown.hourDivisions();
    input.minuteDivisions = m_Countdown.minuteDivisions();
    input.countdown = m_Countdown.running();

    std::optional<std::int64_t> remaining;
    if (!input.blank()) {
        if (input.countdown) {
            const std::int64_t elapsed = m_Countdown.elapsedSeconds(now, m_Time.steadyMilliseconds());
            remaining = m_Countdown.remainingSeconds(elapsed);
            input.time = countdownTime(elapsed, *remaining, m_Countdown.minutes());
        } else {
            input.time = {now.hour, now.minute, now.second, hoursAndMinutes(now)};
        }
        m_Readout = input.time.readout;
    }
    m_View.showFace(computeFace(input, m_Settings.colours, m_View));
    return remaining;
}

void ClockController::applyShape()
{
    m_View.setFaceFont(m_Settings.font);
    m_View.setRoundShape(m_Round ? std::optional(inscribedCircle(m_View.shapeMetrics())) : std::nullopt);
}

void ClockController::toggleTopMost()
{
    m_TopMost = !m_TopMost;
    m_View.setTopMost(m_TopMost);
    m_Menu.setTopMostChecked(m_TopMost);
    refreshFace();
}

void ClockController::openSettings()
{
    // Not above the dialog while it is open.
    m_View.setTopMost(false);
    m_SettingsOpen = true;
    m_View.openSettingsDialog(m_Settings);
}

} // namespace maruclock
