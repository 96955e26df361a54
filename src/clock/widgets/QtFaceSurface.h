#pragma once

#include "clock/FaceSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace maruclock {

// The clock window's persistent drawing surface: an image in device pixels that only
// DrawClock paints into and that the window copies on expose, antialiased. Lines
// of a whole number of device pixels are aligned to the device pixels, so that
// upright and level hands show their colour unblended.
//
// Each picture (clear() to present()) is recorded as a list of drawing operations
// and painted at present(), and only where it differs from the picture before: the
// still layer (what is drawn before startMovingLayer(): edge, numerals or dots,
// read-out) is kept in an image of its own, repainted only where one of its
// operations changed, or whole when the size, resolution, back colour or font did;
// the picture is then the still layer with the moving operations (the hands) drawn
// on it, both only within the rectangle that changed. Every pixel comes out as
// painting the whole picture afresh would make it.
class QtFaceSurface : public FaceSurface {
public:
    // Receives the rectangle of the picture that present() changed, in
    // device-independent pixels of the surface; never called with an empty one.
    using Presented = std::function<void(const QRect& changed)>;

    // logicalSize: the client area in device-independent pixels; twipsX/twipsY: twips
    // per such pixel; dpr: device pixels per device-independent pixel.
    void setGeometry(QSize logicalSize, double twipsX, double twipsY, double devicePixelRatio);
    void setPresentedCallback(Presented callback) { m_Presented = std::move(callback); }

    const QImage& image() const { return m_Image; }
    const QFont& font() const { return m_Font; }

    double widthTwips() const override;
    double heightTwips() const override;
    void setFont(const Font& font) override;
    void setBackColor(Colour colour) override;
    void setFillColor(Colour colour) override;
    void setForeColor(Colour colour) override;
    void setPenWidth(int pixels) override;
    void clear() override;
    void startMovingLayer() override;
    void circle(TwipsPoint centre, std::int32_t radius) override;
    void line(TwipsPoint from, TwipsPoint to) override;
    void point(TwipsPoint at) override;
    TextExtent textExtent(const std::string& text) override;
    void printText(TwipsPoint topLeft, const std::string& text) override;
    void present() override;

private:
    // One drawing operation in device-independent pixels, with the state it uses.
    struct DrawOp {
        enum class Kind { Circle, Line, Point, Text };
        Kind kind = Kind::Point;
        double x1 = 0, y1 = 0; // centre, start, point or the text's top-left corner
        double x2 = 0, y2 = 0; // line end; the circle's radii
        QString text;
        QColor fore;
        QColor fill;
        int penWidth = 1;

        bool operator==(const DrawOp&) const = default;
    };

    // What a picture's pixels depend on besides its operations.
    struct PictureFrame {
        QSize deviceSize;
        double devicePixelRatio = 1;
        double twipsX = 15;
        double twipsY = 15;
        QColor back;
        std::uint64_t fontGeneration = 0;

        bool operator==(const PictureFrame&) const = default;
    };

    struct Picture {
        PictureFrame frame;
        std::vector<DrawOp> still;
        std::vector<DrawOp> moving;
    };

    void record(DrawOp op);
    QPointF toPixels(TwipsPoint p) const;
    // A line's end moved to where a line of the pen's width comes out crisp.
    QPointF alignedForPen(QPointF p, int penWidth) const;
    // The pixels an operation can touch, in device pixels (generous).
    QRect deviceBounds(const DrawOp& op) const;
    // The device rectangle of everything that differs between two lists of operations.
    QRect changedBounds(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after) const;
    void allocate(const PictureFrame& frame);
    // Paints ops over area (device pixels) of image, clipped to it.
    void paintOps(QImage& image, const std::vector<DrawOp>& ops, const QRect& area) const;
    void paintOp(QPainter& painter, const DrawOp& op) const;

    QSize m_LogicalSize;
    double m_TwipsX = 15;
    double m_TwipsY = 15;
    double m_DevicePixelRatio = 1;
    QImage m_Image; // the picture shown
    QImage m_Still; // its still layer
    // Text is measured at the image's resolution even before an image of the
    // current size exists.
    QImage m_MeasuringDevice;
    QFont m_Font;
    std::uint64_t m_FontGeneration = 0;
    QColor m_Back = Qt::white;
    QColor m_Fill = Qt::white;
    QColor m_Fore = Qt::black;
    int m_PenWidth = 1;
    Presented m_Presented;

    bool m_Recording = false;
    bool m_RecordingMoving = false;
    Picture m_Next;  // being recorded
    Picture m_Shown; // in m_Image
    bool m_HaveShown = false;
};

} // namespace maruclock
