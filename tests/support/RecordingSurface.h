#pragma once

#include "clock/FaceSurface.h"

#include <string>
#include <vector>

namespace maruclock::test {

// A drawing surface that records every drawing call with the colours and pen width
// in force. Text is measured as 60 twips per character and 200 twips high.
class RecordingSurface : public FaceSurface {
public:
    enum class Kind { Clear, Circle, Line, Point, Text };
    struct Op {
        Kind kind;
        TwipsPoint a;       // centre, start, point or text position
        TwipsPoint b;       // line end
        std::int32_t radius = 0;
        std::string text;
        Colour fore = 0;
        Colour fill = 0;
        Colour back = 0;
        int penWidth = 0;
    };

    RecordingSurface(double widthTwips, double heightTwips) : m_Width(widthTwips), m_Height(heightTwips) {}

    void resize(double widthTwips, double heightTwips);

    double widthTwips() const override { return m_Width; }
    double heightTwips() const override { return m_Height; }
    void setFont(const Font& font) override { m_Font = font; }
    void setBackColor(Colour colour) override { m_Back = colour; }
    void setFillColor(Colour colour) override { m_Fill = colour; }
    void setForeColor(Colour colour) override { m_Fore = colour; }
    void setPenWidth(int pixels) override { m_Pen = pixels; }
    void clear() override;
    void circle(TwipsPoint centre, std::int32_t radius) override;
    void line(TwipsPoint from, TwipsPoint to) override;
    void point(TwipsPoint at) override;
    TextExtent textExtent(const std::string& text) override;
    void printText(TwipsPoint topLeft, const std::string& text) override;
    void present() override { ++m_Presented; }

    // The operations of the last picture (since the last clear).
    const std::vector<Op>& ops() const { return m_Ops; }
    std::vector<Op> opsOf(Kind kind) const;
    const Op* textOp(const std::string& text) const;
    int pictures() const { return m_Presented; }
    const Font& font() const { return m_Font; }
    Colour backColor() const { return m_Back; }

    static constexpr double kCharWidth = 60;
    static constexpr double kTextHeight = 200;

private:
    void record(Op op);

    double m_Width;
    double m_Height;
    Font m_Font;
    Colour m_Back = 0;
    Colour m_Fill = 0;
    Colour m_Fore = 0;
    int m_Pen = 0;
    int m_Presented = 0;
    std::vector<Op> m_Ops;
};

} // namespace maruclock::test
