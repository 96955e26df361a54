#pragma once

#include "ClockSettings.h"

#include <array>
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
    enum SwatchIndex : int { kEdge, kFore, kBack, kHour, kMinute, kSecond, kSwatchCount };
    static constexpr int kTimerCount = 3;
    // The countdown scroll bars' range, in minutes.
    static constexpr int kTimerMinimum = 0;
    static constexpr int kTimerMaximum = 60;
    // The font sample shows sizes outside this range at its nearer end, in points.
    static constexpr double kSampleMinimumPoints = 1;
    static constexpr double kSampleMaximumPoints = 500;

    struct Swatch {
        Colour background;
        Colour text; // readable on the background
    };

    struct Font {
        std::string name;
        double points = 0; // may carry a fraction until OK rounds it
        bool bold = false;
        bool italic = false;
    };

    explicit SettingsForm(const ClockSettings& settings);

    Swatch swatch(int index) const;
    // The colour picker chose colour for swatch index.
    void pickColour(int index, Colour colour);

    // The font being edited, and the size at which the sample shows it.
    const Font& font() const { return m_Font; }
    double samplePoints() const;
    // The font picker chose font; a size of zero or less (one not given in points)
    // leaves the size being edited.
    void pickFont(const Font& font);

    // Where scroll bar index stands, within kTimerMinimum..kTimerMaximum.
    int scrollPosition(int index) const;
    // Its label: the length OK will store, in decimal.
    std::string timerLabel(int index) const;
    // The user moved scroll bar index to value (by dragging, a click or a key).
    void moveScrollBar(int index, int value);

    const std::string& caption() const { return m_Caption; }
    void setCaption(std::string caption) { m_Caption = std::move(caption); }
    bool beep() const { return m_Beep; }
    void setBeep(bool beep) { m_Beep = beep; }

    // OK: copies the form into settings. FontSize is rounded to whole points, ties
    // to even (10.5 -> 10).
    void storeInto(ClockSettings& settings) const;

private:
    std::array<Colour, kSwatchCount> m_Colours;
    Font m_Font;
    std::array<std::int16_t, kTimerCount> m_Timers;
    std::string m_Caption;
    bool m_Beep;
};

} // namespace maruclock
