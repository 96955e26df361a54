#pragma once

#include "FaceSurface.h"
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
    double widthTwips = 0;
    double heightTwips = 0;
    bool round = true;
    // 12 and 60 in clock mode; 0 and the countdown's length in countdown mode.
    std::int16_t hourDivisions = 12;
    std::int16_t minuteDivisions = 60;
    bool countdown = false;
    DialTime time;

    // The number of marks round the dial: the hours, or one per countdown minute.
    std::int32_t marks() const { return hourDivisions != 0 ? hourDivisions : minuteDivisions; }
    // A dial without divisions shows nothing but its edge; its time is not read.
    bool blank() const { return marks() == 0; }
};

struct FaceText {
    TwipsPoint topLeft;
    std::string text;
    friend bool operator==(const FaceText&, const FaceText&) = default;
};

struct FaceHand {
    TwipsPoint tip;
    int penWidthPx = 1;
    Colour colour = kBlack;
    friend bool operator==(const FaceHand&, const FaceHand&) = default;
};

// One picture of the face, in drawing order: edge circle, numerals or countdown
// dots, read-out, hands (hour, minute, second). Later items cover earlier ones.
struct FaceModel {
    static constexpr int kEdgePenPx = 1;
    static constexpr int kMarkPenPx = 5; // also the size of a countdown dot
    static constexpr int kHourPenPx = 4;
    static constexpr int kMinutePenPx = 2;
    static constexpr int kSecondPenPx = 1;

    TwipsPoint centre;
    std::optional<std::int32_t> edgeRadius; // round mode only
    Colour edgeColour = kBlack;
    Colour foreColour = kBlack; // numerals, dots and read-out
    bool blank = false;         // nothing after the edge
    std::vector<FaceText> numerals;
    std::vector<TwipsPoint> dots;
    FaceText readout;
    std::vector<FaceHand> hands;
};

// Where everything on the face goes, in twips. Text is measured in the font set on
// measure.
FaceModel computeFace(const FaceInput& input, const FaceColours& colours, TextMeasure& measure);

} // namespace maruclock
