#pragma once

#include "ClockSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace maruclock {

// The contents of the settings dialog, free of any toolkit: what each control shows,
// what the user's edits change and what OK writes back. The dialog's controls only
// show this form and report the user's edits to it.
//
// A value that its control cannot show (a countdown length outside the scroll bar's
// range, a font size no font can have) is kept as it was read until the user edits
// that control, so OK without a change writes back exactly what was read.
class SettingsForm {
public:
    // The colour swatches in dialog order.
    enum class Swatch : int { Edge, Fore, Back, HourHand, MinuteHand, SecondHand };
    static constexpr int kSwatchCount = 6;
    static constexpr int kCountdownCount = ClockSettings::kCountdownCount;

    struct SwatchColours {
        Colour background;
        Colour text; // readable on the background
    };

    explicit SettingsForm(const ClockSettings& settings);

    SwatchColours swatch(Swatch which) const;
    // The colour picker chose colour for a swatch.
    void pickColour(Swatch which, Colour colour);

    // The font being edited, which the sample shows.
    const Font& font() const { return m_Font; }
    // The font picker chose font; a size of zero or less (one not given in points)
    // leaves the size being edited.
    void pickFont(const Font& font);

    // Where countdown scroll bar index (0..2) stands, within the offered lengths.
    int scrollPosition(std::size_t index) const;
    // The length OK will store, which may lie outside the offered lengths, and its
    // label: that length in decimal.
    int countdownLength(std::size_t index) const;
    std::string countdownLabel(std::size_t index) const;
    // The user moved countdown scroll bar index to value (by dragging, a click or a key).
    void moveScrollBar(std::size_t index, int value);

    const std::string& alarmText() const { return m_AlarmText; }
    void setAlarmText(std::string text) { m_AlarmText = std::move(text); }
    bool hourlyChime() const { return m_HourlyChime; }
    void setHourlyChime(bool on) { m_HourlyChime = on; }

    // OK: copies the form into settings. The font size is rounded to whole points,
    // ties to even (10.5 -> 10).
    void storeInto(ClockSettings& settings) const;

private:
    FaceColours m_Colours;
    Font m_Font;
    std::array<std::int16_t, kCountdownCount> m_Countdowns;
    std::string m_AlarmText;
    bool m_HourlyChime;
};

} // namespace maruclock
