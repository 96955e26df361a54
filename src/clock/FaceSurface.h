#pragma once

#include "base/Colour.h"
#include "base/Font.h"
#include "base/Units.h"

#include <string>

namespace maruclock {

struct TextExtent {
    double width = 0;  // twips
    double height = 0; // twips
};

// Measures text in the font currently set.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual TextExtent textExtent(const std::string& text) = 0;
};

// The clock window's persistent drawing surface. Coordinates are twips on the client
// area; pen widths are pixels. Closed figures are outlined in the fore colour and
// filled with the fill colour; text is printed in the fore colour on a transparent
// background with its box's top-left corner at the given position.
class FaceSurface : public TextMeasure {
public:
    // Client area size in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;

    virtual void setFont(const Font& font) = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual void setFillColor(Colour colour) = 0;
    virtual void setForeColor(Colour colour) = 0;
    virtual void setPenWidth(int pixels) = 0;

    // Starts a new picture: the whole surface in the back colour.
    virtual void clear() = 0;
    // Begins the next layer of the picture: what is drawn from here on changes more
    // often than what came before (the marks, the read-out and the hour and minute
    // hands; the second hand). A surface may keep the layers below for the next
    // picture; what is drawn is the same without the call.
    virtual void startLayer() {}
    virtual void circle(TwipsPoint centre, std::int32_t radius) = 0;
    virtual void line(TwipsPoint from, TwipsPoint to) = 0;
    virtual void point(TwipsPoint at) = 0;
    virtual void printText(TwipsPoint topLeft, const std::string& text) = 0;

    // The picture is complete: show it.
    virtual void present() = 0;
};

} // namespace maruclock
