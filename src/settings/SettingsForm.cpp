#include "SettingsForm.h"

#include "ContrastColor.h"
#include "clock/Rounding.h"

#include <algorithm>

namespace maruclock {

SettingsForm::SettingsForm(const ClockSettings& settings)
    : m_Colours{settings.EdgeColor, settings.ForeColor, settings.BackColor, settings.HourColor, settings.MinColor,
          settings.SecColor},
      m_Font{settings.FontName, static_cast<double>(settings.FontSize), settings.FontBold, settings.FontItalic},
      m_Timers{settings.Timer1, settings.Timer2, settings.Timer3},
      m_Caption(settings.Caption),
      m_Beep(settings.Beep)
{
}

SettingsForm::Swatch SettingsForm::swatch(int index) const
{
    const Colour colour = m_Colours.at(static_cast<std::size_t>(index));
    return {colour, ContrastColor(colour)};
}

void SettingsForm::pickColour(int index, Colour colour)
{
    m_Colours.at(static_cast<std::size_t>(index)) = colour;
}

double SettingsForm::samplePoints() const
{
    return std::clamp(m_Font.points, kSampleMinimumPoints, kSampleMaximumPoints);
}

void SettingsForm::pickFont(const Font& font)
{
    const double points = font.points > 0 ? font.points : m_Font.points;
    m_Font = font;
    m_Font.points = points;
}

int SettingsForm::scrollPosition(int index) const
{
    return std::clamp<int>(m_Timers.at(static_cast<std::size_t>(index)), kTimerMinimum, kTimerMaximum);
}

std::string SettingsForm::timerLabel(int index) const
{
    return std::to_string(m_Timers.at(static_cast<std::size_t>(index)));
}

void SettingsForm::moveScrollBar(int index, int value)
{
    m_Timers.at(static_cast<std::size_t>(index)) = static_cast<std::int16_t>(std::clamp(value, kTimerMinimum, kTimerMaximum));
}

void SettingsForm::storeInto(ClockSettings& settings) const
{
    settings.EdgeColor = m_Colours[kEdge];
    settings.ForeColor = m_Colours[kFore];
    settings.BackColor = m_Colours[kBack];
    settings.HourColor = m_Colours[kHour];
    settings.MinColor = m_Colours[kMinute];
    settings.SecColor = m_Colours[kSecond];
    settings.FontName = m_Font.name;
    // Only a size from outside could fail to fit; the size read in always fits.
    settings.FontSize = roundHalfEvenChecked<std::int32_t>(m_Font.points).value_or(settings.FontSize);
    settings.FontBold = m_Font.bold;
    settings.FontItalic = m_Font.italic;
    settings.Timer1 = m_Timers[0];
    settings.Timer2 = m_Timers[1];
    settings.Timer3 = m_Timers[2];
    settings.Caption = m_Caption;
    settings.Beep = m_Beep;
}

} // namespace maruclock
