#include "ClockController.h"

#include "FacePainter.h"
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
    // The chime is armed before the face is drawn: drawing may raise the alarm and
    // wait for the user, and the full hour must not pass unnoticed meanwhile.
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
        runSettingsCommand();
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
    const bool again = m_Chime.onTimer(m_Time.now().hour, [this] { m_Beeper.beep(); });
    if (again)
        m_View.setChimeTimerRunning(true);
}

void ClockController::onCountdownRequest(std::int16_t minutes)
{
    startCountdown(minutes);
    refreshFace();
}

void ClockController::refreshFace()
{
    refreshFace(m_Time.now());
}

void ClockController::refreshFace(const LocalDateTime& now)
{
    const std::optional<std::int64_t> remaining = drawFace(now);
    if (m_Countdown.running())
        m_AlarmTrigger.check(remaining, [this] { raiseAlarm(); });
}

std::optional<std::int64_t> ClockController::drawFace(const LocalDateTime& now)
{
    FaceSurface& surface = m_View.surface();
    FaceInput input;
    input.widthTwips = surface.widthTwips();
    input.heightTwips = surface.heightTwips();
    input.round = m_Round;
    input.hourDivisions = m_Countdown.hourDivisions();
    input.minuteDivisions = m_Countdown.minuteDivisions();
    input.countdown = m_Countdown.running();

    std::optional<std::int64_t> remaining;
    if (!input.blank()) {
        if (input.countdown) {
            const std::int64_t elapsed = m_Countdown.elapsedSeconds(now, m_Time.steadyMilliseconds());
            remaining = m_Countdown.remainingSeconds(elapsed);
            // Once the countdown has run out the read-out stays at 0, also while the
            // alarm is open.
            const std::int64_t shown = std::max<std::int64_t>(*remaining, 0);
            input.time = {0, floorMod(floorDiv(elapsed, 60), 60), floorMod(elapsed, 60), std::to_string(shown)};
        } else {
            input.time = {now.hour, now.minute, now.second, hoursAndMinutes(now)};
        }
        m_Readout = input.time.readout;
    }
    paintFace(surface, computeFace(input, m_Settings.colours, surface));
    return remaining;
}

void ClockController::applyShape()
{
    FaceSurface& surface = m_View.surface();
    surface.setFont(m_Settings.font);
    surface.setForeColor(m_Settings.colours.fore);
    surface.setFillColor(m_Settings.colours.back);
    if (m_Round) {
        surface.setBackColor(m_Settings.colours.edge);
        m_View.setRoundShape(inscribedCircle(m_View.shapeMetrics()));
    } else {
        surface.setBackColor(m_Settings.colours.back);
        m_View.setRoundShape(std::nullopt);
    }
}

void ClockController::startCountdown(std::int16_t minutes)
{
    m_Countdown.start(minutes, m_Time.now(), m_Time.steadyMilliseconds());
}

void ClockController::toggleTopMost()
{
    m_TopMost = !m_TopMost;
    m_View.setTopMost(m_TopMost);
    m_Menu.setTopMostChecked(m_TopMost);
    refreshFace();
}

void ClockController::runSettingsCommand()
{
    m_View.setTopMost(false);
    m_SettingsOpen = true;
    m_View.runSettingsDialog(m_Settings);
    m_SettingsOpen = false;
    m_View.setTopMost(m_TopMost);
    m_Menu.refreshCountdownItems(m_Settings);
    applyShape();
    refreshFace();
}

void ClockController::raiseAlarm()
{
    m_View.runAlarm(m_Settings.alarmText);
    m_Countdown.stop();
    m_View.repaintFromSurface();
}

} // namespace maruclock
