/*
 * Keeps the clock's mode and window state, and turns window events into calls on the port and
 * drawing on its surface. Ticks, menu commands, double clicks and resizes end in DrawClock, which
 * paints the whole face from the settings, the time and the divisions, then checks whether a
 * countdown has run out. The mode lives in three fields that must change together, so it is
 * switched through startCountdown and returnToClockMode. The alarm and the settings dialog are
 * modal calls, so state needed by events arriving meanwhile is set before them.
 */
#include "ClockWindow.h"

#include "FaceGeometry.h"
#include "Rounding.h"

#include <cstdio>

namespace maruclock {

namespace {

// Pen widths in pixels.
constexpr int kEdgePen = 1;
constexpr int kMarkPen = 5;
constexpr int kHourPen = 4;
constexpr int kMinutePen = 2;
constexpr int kSecondPen = 1;

// The remainders bound each field: even "-99:-99" with its terminator just fills the eight bytes.
std::string hoursAndMinutes(const LocalDateTime& t)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour % 100, t.minute % 100);
    return text;
}

// C++ gives a remainder the sign of the dividend, so -5 % 60 is -5; this returns 55. The modulus
// must be positive.
std::int64_t floorMod(std::int64_t value, std::int64_t modulus)
{
    const std::int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// Rounds towards minus infinity where plain division rounds towards zero: for -5 and 60 it is (-5
// - 55) / 60 = -1, not 0.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    return (value - floorMod(value, divisor)) / divisor;
}

} // namespace

// Only references are kept, so all four objects must outlive the window. The settings are shared
// with the dialog, which writes into the same object.
ClockWindow::ClockWindow(ClockWindowPort& port, const TimeSource& time, Beeper& beeper, ClockSettings& settings)
    : m_Port(port), m_Time(time), m_Beeper(beeper), m_Settings(settings)
{
}

void ClockWindow::Load(const SettingsStore& store, const InitialFont& initialFont)
{
    const StoredSettings stored = readAllSettings(store, initialFont);
    m_Round = stored.Round;
    m_TopMost = stored.TopMost;
    m_Settings = stored.clock;
    m_Port.setTopMost(m_TopMost);
    m_HourDiv = 12;
    m_MinDiv = 60;
    m_Menu.prepare(m_TopMost, m_Settings);
    m_Port.setCaptionBarVisible(!m_Round);
    ApplyShape(m_Round);
    DrawClock();
}

void ClockWindow::Unload(SettingsStore& store) const
{
    writeAllSettings(store, StoredSettings{m_Round, m_TopMost, m_Settings});
}

void ClockWindow::onTick()
{
    if (m_Time.now().second == s_LastSecond)
        return;
    // Stored before drawing, because DrawClock can block in the alarm; further ticks within the
    // same second then return early.
    s_LastSecond = m_Time.now().second;
    // The chime is armed before the face is drawn: drawing may raise the alarm and
    // wait for the user, and the full hour must not pass unnoticed meanwhile.
    if (m_Chime.trigger(m_Settings.Beep, m_Time.now()))
        m_Port.setChimeTimerRunning(true);
    DrawClock();
}

void ClockWindow::onResize()
{
    DrawClock();
}

void ClockWindow::onDoubleClick()
{
    const bool wasRound = m_Round;
    m_Round = !m_Round;
    // The caption bar goes with the rectangular shape, so the old round state is the new
    // visibility.
    m_Port.setCaptionBarVisible(wasRound);
    ApplyShape(m_Round);
    DrawClock();
}

void ClockWindow::onMenuPopup()
{
    m_Menu.onPopup(m_TimerMinutes != 0);
}

void ClockWindow::onMenuCommand(int index)
{
    switch (index) {
    case kMenuSettings:
        runSettingsCommand();
        break;
    case kMenuTopMost:
        toggleTopMost();
        break;
    case kMenuTimer1:
    case kMenuTimer2:
    case kMenuTimer3:
        // The length is read from the settings at the moment of the command, and a countdown
        // already under way is replaced.
        startCountdown(PopupMenu::timerLength(index, m_Settings));
        DrawClock();
        break;
    case kMenuStop:
        returnToClockMode();
        DrawClock();
        break;
    case kMenuExit:
        m_Port.closeWindow();
        break;
    default:
        break;
    }
}

void ClockWindow::onChimeTimer()
{
    // Stopped before the beep, so that the restart below begins a fresh interval.
    m_Port.setChimeTimerRunning(false);
    const bool again = m_Chime.onTimer(m_Time.now().hour, [this] { m_Beeper.beep(); });
    if (again)
        m_Port.setChimeTimerRunning(true);
}

void ClockWindow::DrawClock()
{
    FaceSurface& surface = m_Port.surface();
    surface.clear();

    const double width = surface.widthTwips();
    const double height = surface.heightTwips();
    const FaceGeometry face = FaceGeometry::forClientArea(width, height);

    if (m_Round) {
        surface.setPenWidth(kEdgePen);
        surface.setForeColor(m_Settings.EdgeColor);
        surface.circle({face.cx, face.cy}, face.rEdge);
    }
    surface.setForeColor(m_Settings.ForeColor);

    // Dial divisions: the twelve hours, or one mark per countdown minute. A stored
    // length may be anything a 16-bit number holds; all arithmetic below is wide
    // enough for it, and a negative length simply draws no marks.
    const std::int32_t divisions = m_HourDiv != 0 ? m_HourDiv : m_MinDiv;
    // Reached with a countdown length of 0. The division below would otherwise be by zero; the
    // read-out text keeps its previous value.
    if (divisions == 0) {
        surface.present();
        return;
    }

    surface.setPenWidth(kMarkPen);
    for (std::int32_t i = 1; i <= divisions; ++i) {
        // Whole degrees: 12 divisions lie 30 apart and end at 360, while 7 lie 51 apart and end at
        // 357.
        const std::int32_t angle = (360 / divisions) * i;
        const FacePoint at = face.pointAt(angle, face.rNum);
        if (m_TimerMinutes != 0) {
            surface.point(at);
        } else {
            const std::string label = std::to_string(i);
            const TextExtent extent = surface.textExtent(label);
            const auto x = at.x - half(roundHalfEven(extent.width));
            const auto y = at.y - half(roundHalfEven(extent.height));
            surface.printText({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, label);
        }
    }

    const LocalDateTime now = m_Time.now();
    std::int64_t h = 0;
    std::int64_t m = 0;
    std::int64_t s = 0;
    if (m_TimerMinutes != 0) {
        const std::int64_t elapsed = m_TimerStart.elapsedSeconds(now, m_Time.steadyMilliseconds());
        // The minutes wrap each hour: 3725 elapsed seconds are 62 minutes, so m is 2 and s is 5.
        // Floor arithmetic keeps both in 0 to 59 even if elapsed is negative.
        m = floorMod(floorDiv(elapsed, 60), 60);
        s = floorMod(elapsed, 60);
        // Falls below zero when drawing goes on after expiry, as it can while the alarm is open.
        m_RemainingSeconds = std::int64_t{m_TimerMinutes} * 60 - elapsed;
        s_Text = std::to_string(m_RemainingSeconds);
    } else {
        h = now.hour;
        m = now.minute;
        s = now.second;
        s_Text = hoursAndMinutes(now);
    }

    surface.setForeColor(m_Settings.ForeColor);
    const TextExtent readoutExtent = surface.textExtent(s_Text);
    surface.printText({static_cast<std::int32_t>(half(roundHalfEven(width - readoutExtent.width))), face.cy}, s_Text);

    const FacePoint centre{face.cx, face.cy};
    if (m_HourDiv != 0 && m_MinDiv != 0) {
        surface.setPenWidth(kHourPen);
        surface.setForeColor(m_Settings.HourColor);
        // At 3:30 this is 0.5 * 30 + 30 * 3 = 105 degrees. Afternoon hours are not reduced, so
        // 15:30 gives 465, the same direction.
        const double hourAngle = 360.0 / (static_cast<double>(m_HourDiv) * m_MinDiv) * m + 360.0 / m_HourDiv * h;
        surface.line(centre, face.pointAt(roundHalfEven(hourAngle), face.rHour));
    }
    if (m_MinDiv != 0) {
        surface.setPenWidth(kMinutePen);
        surface.setForeColor(m_Settings.MinColor);
        // The divisor is the countdown length, so the hand goes round once over a countdown of up
        // to an hour: 1:30 into 5 minutes is 1.2 * 30 + 72 * 1 = 108 degrees.
        const double minuteAngle = 360.0 / (static_cast<double>(m_MinDiv) * 60) * s + 360.0 / m_MinDiv * m;
        surface.line(centre, face.pointAt(roundHalfEven(minuteAngle), face.rMin));
    }
    surface.setPenWidth(kSecondPen);
    surface.setForeColor(m_Settings.SecColor);
    surface.line(centre, face.pointAt(roundHalfEven(360.0 / 60 * s), face.rSec));
    surface.present();

    // Comes after present, so the face showing the expired countdown is visible before the modal
    // alarm blocks.
    checkCountdownExpiry();
}

// Sets attributes without drawing, so callers follow it with DrawClock. It is needed again
// whenever the shape, font or colours change.
void ClockWindow::ApplyShape(bool round)
{
    FaceSurface& surface = m_Port.surface();
    surface.setFont({m_Settings.FontName, m_Settings.FontSize, m_Settings.FontBold, m_Settings.FontItalic});
    surface.setForeColor(m_Settings.ForeColor);
    surface.setFillColor(m_Settings.BackColor);
    if (round) {
        surface.setBackColor(m_Settings.EdgeColor);
        m_Port.setWindowRegion(inscribedCircle(m_Port.shapeMetrics()));
    } else {
        surface.setBackColor(m_Settings.BackColor);
        m_Port.setWindowRegion(std::nullopt);
    }
}

void ClockWindow::startCountdown(std::int16_t minutes)
{
    m_TimerMinutes = minutes;
    m_TimerStart.start(m_Time.now(), m_Time.steadyMilliseconds());
    // Zero hour divisions remove the hour hand and make DrawClock take its marks from the minutes.
    m_HourDiv = 0;
    m_MinDiv = minutes;
}

// The start time and remaining seconds may stay stale, since both are read only while
// m_TimerMinutes is not 0.
void ClockWindow::returnToClockMode()
{
    m_TimerMinutes = 0;
    m_HourDiv = 12;
    m_MinDiv = 60;
}

void ClockWindow::toggleTopMost()
{
    m_TopMost = !m_TopMost;
    m_Port.setTopMost(m_TopMost);
    m_Menu.setTopMostChecked(m_TopMost);
    DrawClock();
}

void ClockWindow::runSettingsCommand()
{
    // Lowered so the clock does not cover the dialog; the user's choice stays in m_TopMost and is
    // restored afterwards, whether or not the dialog was confirmed.
    m_Port.setTopMost(false);
    m_Port.runSettingsDialog(m_Settings);
    m_Port.setTopMost(m_TopMost);
    m_Menu.refreshTimerItems(m_Settings);
    ApplyShape(m_Round);
    DrawClock();
}

void ClockWindow::checkCountdownExpiry()
{
    // The face goes on being repainted while the alarm is open; those repaints find
    // the countdown still expired and must not raise a second alarm.
    if (m_TimerMinutes == 0 || m_RemainingSeconds > 0 || m_AlarmOpen)
        return;
    m_AlarmOpen = true;
    m_Port.runAlarm(m_Settings.Caption);
    m_AlarmOpen = false;
    returnToClockMode();
    // Shows the countdown's last picture again; the clock face appears with the next DrawClock.
    m_Port.repaintFromSurface();
}

} // namespace maruclock
