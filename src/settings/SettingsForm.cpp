/*
 * Holds a working copy of the dialog's values, so edits stay apart from the caller's settings
 * until storeInto copies them over. The pick and move methods change that copy, and the queries
 * work out from it what a control shows. Countdown lengths are kept raw and clamped only for
 * display or when a bar is moved.
 */
#include "SettingsForm.h"

#include "ContrastColour.h"
#include "SettingsLimits.h"
#include "StoredSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace maruclock {

namespace {

// The colour that each swatch edits, in dialog order.
using ColourField = Colour FaceColours::*;
// Indexed by the numeric value of Swatch, so the order must match that enum.
constexpr std::array<ColourField, SettingsForm::kSwatchCount> kSwatchFields{&FaceColours::edge, &FaceColours::fore,
    &FaceColours::back, &FaceColours::hourHand, &FaceColours::minuteHand, &FaceColours::secondHand};

ColourField fieldOf(SettingsForm::Swatch which)
{
    return kSwatchFields[static_cast<std::size_t>(which)];
}

} // namespace

SettingsForm::SettingsForm(const ClockSettings& settings)
    : m_Colours(settings.colours),
      m_Font(settings.font),
      m_Countdowns(settings.countdownMinutes),
      m_AlarmText(settings.alarmText),
      m_HourlyChime(settings.hourlyChime)
{
}

SettingsForm::SwatchColours SettingsForm::swatch(Swatch which) const
{
    const Colour background = m_Colours.*fieldOf(which);
    return {background, contrastColour(background)};
}

void SettingsForm::pickColour(Swatch which, Colour picked)
{
    m_Colours.*fieldOf(which) = picked;
}

void SettingsForm::pickFont(const Font& font)
{
    // Settled before m_Font is overwritten, since the old size may be the one kept: with 12 being
    // edited, a pick of -1 leaves 12.
    const double points = font.points > 0 ? font.points : m_Font.points;
    m_Font = font;
    m_Font.points = points;
}

int SettingsForm::scrollPosition(std::size_t index) const
{
    // A stored 75 gives 60 here, while countdownLength still returns 75.
    return std::clamp<int>(m_Countdowns[index], kMinimumCountdownMinutes, kMaximumCountdownMinutes);
}

int SettingsForm::countdownLength(std::size_t index) const
{
    return m_Countdowns[index];
}

std::string SettingsForm::countdownLabel(std::size_t index) const
{
    return std::to_string(countdownLength(index));
}

void SettingsForm::moveScrollBar(std::size_t index, int value)
{
    // Clamped before the cast, so narrowing to 16 bits cannot change the value.
    m_Countdowns[index]
        = static_cast<std::int16_t>(std::clamp(value, kMinimumCountdownMinutes, kMaximumCountdownMinutes));
}

void SettingsForm::storeInto(ClockSettings& settings) const
{
    settings.colours = m_Colours;
    // Read before the font is replaced, as it is the fallback size below.
    const double storedPoints = settings.font.points;
    settings.font = m_Font;
    // Only a size from outside could fail to fit; then the stored size stays.
    settings.font.points = wholePoints(m_Font.points, wholePoints(storedPoints, 0));
    settings.countdownMinutes = m_Countdowns;
    settings.alarmText = m_AlarmText;
    settings.hourlyChime = m_HourlyChime;
}

} // namespace maruclock
