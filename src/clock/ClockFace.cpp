#include "ClockFace.h"

#include "FaceGeometry.h"
#include "base/Rounding.h"

namespace maruclock {

namespace {

std::int32_t toTwips(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

// The text's top-left corner that centres it on a point.
TwipsPoint centredOn(TwipsPoint at, const TextExtent& extent)
{
    return {toTwips(at.x - half(roundHalfEven(extent.width))), toTwips(at.y - half(roundHalfEven(extent.height)))};
}

} // namespace

FaceModel computeFace(const FaceInput& input, const FaceColours& colours, TextMeasure& measure)
{
    const FaceGeometry face = FaceGeometry::forClientArea(input.widthTwips, input.heightTwips);
    FaceModel model;
    model.centre = face.centre();
    if (input.round)
        model.edgeRadius = face.rEdge;
    model.edgeColour = colours.edge;
    model.foreColour = colours.fore;
    model.blank = input.blank();
    if (model.blank)
        return model;

    // A stored countdown length may be anything a 16-bit number holds; all
    // arithmetic below is wide enough for it, and a negative length simply draws no
    // marks.
    const std::int32_t marks = input.marks();
    if (marks > 0) {
        if (input.countdown)
            model.dots.reserve(static_cast<std::size_t>(marks));
        else
            model.numerals.reserve(static_cast<std::size_t>(marks));
    }
    model.hands.reserve(3);
    for (std::int32_t i = 1; i <= marks; ++i) {
        const std::int32_t angle = (360 / marks) * i;
        const TwipsPoint at = face.pointAt(angle, face.rNum);
        if (input.countdown) {
            model.dots.push_back(at);
        } else {
            std::string label = std::to_string(i);
            const TwipsPoint topLeft = centredOn(at, measure.textExtent(label));
            model.numerals.push_back({topLeft, std::move(label)});
        }
    }

    // Centred across the whole client area, its top on the centre line.
    const TextExtent readoutExtent = measure.textExtent(input.time.readout);
    model.readout = {{toTwips(half(roundHalfEven(input.widthTwips - readoutExtent.width))), face.cy},
        input.time.readout};

    const double h = static_cast<double>(input.time.hour);
    const double m = static_cast<double>(input.time.minute);
    const double s = static_cast<double>(input.time.second);
    if (input.hourDivisions != 0 && input.minuteDivisions != 0) {
        const double angle = 360.0 / (static_cast<double>(input.hourDivisions) * input.minuteDivisions) * m
            + 360.0 / input.hourDivisions * h;
        model.hands.push_back(
            {face.pointAt(roundHalfEven(angle), face.rHour), FaceModel::kHourPenPx, colours.hourHand});
    }
    if (input.minuteDivisions != 0) {
        const double angle = 360.0 / (static_cast<double>(input.minuteDivisions) * 60) * s
            + 360.0 / input.minuteDivisions * m;
        model.hands.push_back(
            {face.pointAt(roundHalfEven(angle), face.rMin), FaceModel::kMinutePenPx, colours.minuteHand});
    }
    model.hands.push_back(
        {face.pointAt(roundHalfEven(360.0 / 60 * s), face.rSec), FaceModel::kSecondPenPx, colours.secondHand});
    return model;
}

} // namespace maruclock
