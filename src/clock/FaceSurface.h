#pragma once

#include "Colour.h"
#include "FaceGeometry.h"

#include <cstdint>
#include <string>

namespace maruclock {

struct TextExtent {
    double width = 0;  // twips
    double height = 0; // twips
};

struct FontSpec {
    std::string name;
    std::int32_t pointSize = 0;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The clock window's persistent drawing surface. Coordinates are twips on the client
// area; pen widths are pixels. Closed figures are outlined in the fore colour and
// filled with the fill colour; text is printed in the fore colour on a transparent
// background with its box's top-left corner at the given position.
class FaceSurface {
public:
    virtual ~FaceSurface() = default;

    // Client area size in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;

    virtual void setFont(const FontSpec& font) = 0;
    virtual void setBackColor(Colour colour) = 0;
    virtual void setFillColor(Colour colour) = 0;
    virtual void setForeColor(Colour colour) = 0;
    virtual void setPenWidth(int pixels) = 0;

    // Starts a new picture: the whole surface in the back colour.
    virtual void clear() = 0;
    virtual void circle(FacePoint centre, std::int32_t radius) = 0;
    virtual void line(FacePoint from, FacePoint to) = 0;
    virtual void point(FacePoint at) = 0;
    virtual TextExtent textExtent(const std::string& text) = 0;
    virtual void printText(FacePoint topLeft, const std::string& text) = 0;

    // The picture is complete: show it.
    virtual void present() = 0;
};

} // namespace maruclock
