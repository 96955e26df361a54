#include "ClockFace.h"

#include "FaceGeometry.h"
#include "base/Rounding.h"

#include <algorithm>
#include <array>
#include <limits>

namespace maruclock {

namespace {

std::int32_t toTwips(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

// The text's top-left corner that centres it on a point.
TwipsPoint centredOn(TwipsPoint at, const TwipsSize& size)
{
    return {toTwips(at.x - half(roundHalfEven(size.width))), toTwips(at.y - half(roundHalfEven(size.height)))};
}

// A countdown longer than the presets has a dot every so many minutes: the first of
// these steps that leaves it no more dots than the longest preset has.
constexpr std::array<std::int32_t, 9> kLongCountdownSteps{5, 10, 15, 30, 60, 120, 180, 360, 720};
static_assert(kLongCountdownSteps.back() * kLongestPresetMinutes >= std::numeric_limits<std::int16_t>::max());

// The marks round the dial, in degrees clockwise from twelve o'clock.
std::vector<double> markAngles(const FaceInput& input)
{
    // A stored countdown length may be anything a 16-bit number holds; a negative
    // one simply draws no marks.
    const std::int32_t marks = input.marks();
    std::vector<double> angles;
    if (marks <= 0)
        return angles;
    if (!input.countdown || marks <= kLongestPresetMinutes) {
        // 360 div marks degrees apart: a 7-minute dial ends at 357 degrees.
        angles.reserve(static_cast<std::size_t>(marks));
        for (std::int32_t i = 1; i <= marks; ++i)
            angles.push_back((360 / marks) * i);
        return angles;
    }
    // Evenly over the whole dial, ending at twelve o'clock with the countdown; a step's
    // dot closer to the end than half a step gives way to the end's.
    const std::int32_t step = *std::find_if(kLongCountdownSteps.begin(), kLongCountdownSteps.end(),
        [marks](std::int32_t s) { return marks <= kLongestPresetMinutes * s; });
    for (std::int32_t minute = step; 2 * minute <= 2 * marks - step; minute += step)
        angles.push_back(360.0 * minute / marks);
    angles.push_back(360);
    return angles;
}

} // namespace

FaceModel computeFace(const FaceInput& input, const FaceColours& colours, TextMeasure& measure)
{
    const FaceGeometry face = FaceGeometry::forClientArea(input.size.width, input.size.height);
    FaceModel model;
    FaceDial& dial = model.dial;
    dial.background = input.round ? colours.edge : colours.back;
    dial.centre = face.centre();
    if (input.round)
        dial.edge = FaceEdge{face.rEdge, colours.edge, colours.back};
    dial.foreColour = colours.fore;
    if (input.blank())
        return model;

    const std::vector<double> angles = markAngles(input);
    if (input.countdown)
        dial.dots.reserve(angles.size());
    else
        dial.numerals.reserve(angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const TwipsPoint at = face.pointAt(angles[i], face.rNum);
        if (input.countdown) {
            dial.dots.push_back(at);
        } else {
            std::string label = std::to_string(i + 1);
            const TwipsPoint topLeft = centredOn(at, measure.textSize(label));
            dial.numerals.push_back({topLeft, std::move(label)});
        }
    }

    // Centred across the whole client area, its top on the centre line.
    const TwipsSize readoutSize = measure.textSize(input.time.readout);
    model.readout = FaceText{{toTwips(half(roundHalfEven(input.size.width - readoutSize.width))), face.cy},
        input.time.readout};

    const double h = static_cast<double>(input.time.hour);
    const double m = static_cast<double>(input.time.minute);
    const double s = static_cast<double>(input.time.second);
    if (input.hourDivisions != 0 && input.minuteDivisions != 0) {
        const double angle = 360.0 / (static_cast<double>(input.hourDivisions) * input.minuteDivisions) * m
            + 360.0 / input.hourDivisions * h;
        model.hands.push_back({face.pointAt(roundHalfEven(angle), face.rHour), FaceModel::kHourPenPx, colours.hourHand});
    }
    if (input.minuteDivisions != 0) {
        const double angle = 360.0 / (static_cast<double>(input.minuteDivisions) * 60) * s
            + 360.0 / input.minuteDivisions * m;
        model.hands.push_back(
            {face.pointAt(roundHalfEven(angle), face.rMin), FaceModel::kMinutePenPx, colours.minuteHand});
    }
    model.secondHand
        = FaceHand{face.pointAt(roundHalfEven(360.0 / 60 * s), face.rSec), FaceModel::kSecondPenPx, colours.secondHand};
    return model;
}

} // namespace maruclock
