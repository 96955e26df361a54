#pragma once

#include "base/Units.h"
#include "settings/ClockSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace maruclock {

// The time the hands and the read-out show: the time of day in clock mode, the
// elapsed time of the countdown in countdown mode (the hour is then unused).
struct DialTime {
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::string readout; // "hh:mm", or the remaining seconds of the countdown
};

// What the face is drawn from.
struct FaceInput {
    TwipsSize size; // the client area
    bool round = true;
    // 12 and 60 in clock mode; 0 and the countdown's length in countdown mode.
    std::int16_t hourDivisions = 12;
    std::int16_t minuteDivisions = 60;
    bool countdown = false;
    DialTime time;

    // The number of divisions round the dial: the hours, or the countdown's minutes.
    std::int32_t marks() const { return hourDivisions != 0 ? hourDivisions : minuteDivisions; }
    // A dial without divisions shows nothing but its edge; its time is not read.
    bool blank() const { return marks() == 0; }
};

// The longest countdown the settings dialog offers. Up to it a countdown's dial has a
// dot for every minute; a longer one, a dot every few minutes.
inline constexpr std::int32_t kLongestPresetMinutes = 60;

// Measures text in the window's font, in twips.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual TwipsSize textSize(const std::string& text) = 0;
};

struct FaceText {
    TwipsPoint topLeft; // of the text's box; its baseline lies the font's ascent below
    std::string text;
    friend bool operator==(const FaceText&, const FaceText&) = default;
};

// A line from the centre.
struct FaceHand {
    TwipsPoint tip;
    int penWidthPx = 1;
    Colour colour = kBlack;
    friend bool operator==(const FaceHand&, const FaceHand&) = default;
};

// The round edge: a circle outlined in one colour, filled with another.
struct FaceEdge {
    std::int32_t radius = 0;
    Colour outline = kBlack;
    Colour fill = kWhite;
    friend bool operator==(const FaceEdge&, const FaceEdge&) = default;
};

// What only a new size, new colours, a new font or a switch of mode changes: the
// window's background, the edge and the marks.
struct FaceDial {
    // The edge colour in round mode (the ring around the edge circle), else the back
    // colour.
    Colour background = kWhite;
    TwipsPoint centre;
    std::optional<FaceEdge> edge; // round mode only
    Colour foreColour = kBlack;   // numerals, dots and read-out
    std::vector<FaceText> numerals;
    std::vector<TwipsPoint> dots; // each a round dot kMarkPenPx across
    friend bool operator==(const FaceDial&, const FaceDial&) = default;
};

// One picture of the face, in twips of the client area, pen widths in pixels, in
// drawing order: the dial, the read-out, the hands (hour, minute, second); later
// parts cover earlier ones. All but the second hand stand still for seconds at a
// time in clock mode (the minute hand moves every ten seconds or so, the read-out
// once a minute); in countdown mode the read-out changes every second.
struct FaceModel {
    static constexpr int kEdgePenPx = 1;
    static constexpr int kMarkPenPx = 5; // also the size of a countdown dot
    static constexpr int kHourPenPx = 4;
    static constexpr int kMinutePenPx = 2;
    static constexpr int kSecondPenPx = 1;

    FaceDial dial;
    // None on a blank dial, which shows nothing but its edge.
    std::optional<FaceText> readout;
    std::vector<FaceHand> hands; // hour (clock mode only), minute
    std::optional<FaceHand> secondHand;

    friend bool operator==(const FaceModel&, const FaceModel&) = default;
};

// Where everything on the face goes, in twips. Text is measured by measure.
FaceModel computeFace(const FaceInput& input, const FaceColours& colours, TextMeasure& measure);

} // namespace maruclock
