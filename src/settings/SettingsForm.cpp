#include "SettingsForm.h"

#include "ContrastColour.h"
#include "SettingsLimits.h"
#include "StoredSettings.h"

#include <algorithm>

namespace maruclock {

SettingsForm::SettingsForm(const ClockSettings& settings)
    : m_Colours(settings.colours),
      m_Font(settings.font),
      m_Countdowns(settings.countdownMinutes),
      m_AlarmText(settings.alarmText),
      m_HourlyChime(settings.hourlyChime)
{
}

Colour& SettingsForm::colour(Swatch which)
{
    switch (which) {
    case Swatch::Edge: return m_Colours.edge;
    case Swatch::Fore: return m_Colours.fore;
    case Swatch::Back: return m_Colours.back;
    case Swatch::HourHand: return m_Colours.hourHand;
    case Swatch::MinuteHand: return m_Colours.minuteHand;
    case Swatch::SecondHand: break;
    }
    return m_Colours.secondHand;
}

Colour SettingsForm::colour(Swatch which) const
{
    return const_cast<SettingsForm*>(this)->colour(which);
}

SettingsForm::SwatchColours SettingsForm::swatch(Swatch which) const
{
    const Colour background = colour(which);
    return {background, contrastColour(background)};
}

void SettingsForm::pickColour(Swatch which, Colour picked)
{
    colour(which) = picked;
}

void SettingsForm::pickFont(const Font& font)
{
    const double points = font.points > 0 ? font.points : m_Font.points;
    m_Font = font;
    m_Font.points = points;
}

int SettingsForm::scrollPosition(std::size_t index) const
{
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
    m_Countdowns[index]
        = static_cast<std::int16_t>(std::clamp(value, kMinimumCountdownMinutes, kMaximumCountdownMinutes));
}

void SettingsForm::storeInto(ClockSettings& settings) const
{
    settings.colours = m_Colours;
    const double storedPoints = settings.font.points;
    settings.font = m_Font;
    // Only a size from outside could fail to fit; then the stored size stays.
    settings.font.points = wholePoints(m_Font.points, wholePoints(storedPoints, 0));
    settings.countdownMinutes = m_Countdowns;
    settings.alarmText = m_AlarmText;
    settings.hourlyChime = m_HourlyChime;
}

} // namespace maruclock
