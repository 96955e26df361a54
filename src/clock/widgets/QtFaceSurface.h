#pragma once

#include "clock/FaceSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

namespace maruclock {

// The clock window's persistent drawing surface, in device pixels, antialiased.
// Lines of a whole number of device pixels are aligned to the device pixels, so
// that upright and level hands show their colour unblended.
//
// Each picture (clear() to present()) is recorded as lists of drawing operations,
// one per layer (startLayer() begins the next), and compared at present() with the
// picture before. The first layer (the face's edge and marks, the read-out and the
// hands but the second hand: in clock mode it changes every few seconds at most) is
// kept in an image, repainted within one rectangle where one of its operations
// changed, and whole when the size, resolution, back colour or font changed;
// within the circle's inside such a repaint fills rather than draws the circle.
// The layer above (the second hand: lines and points, no text) is kept as
// operations only and painted over the kept image whenever the window is painted,
// so a second costs the window one copy of the second hand's rectangle and a line,
// and no image of its own. Every pixel comes out as painting the whole picture
// afresh makes it.
class QtFaceSurface : public FaceSurface {
public:
    // Receives the rectangle of the picture that present() changed, in
    // device-independent pixels of the surface; never called with an empty one.
    using Presented = std::function<void(const QRect& changed)>;

    QtFaceSurface();
    ~QtFaceSurface() override;
    QtFaceSurface(const QtFaceSurface&) = delete;
    QtFaceSurface& operator=(const QtFaceSurface&) = delete;

    // logicalSize: the client area in device-independent pixels; twipsX/twipsY: twips
    // per such pixel; dpr: device pixels per device-independent pixel.
    void setGeometry(QSize logicalSize, double twipsX, double twipsY, double devicePixelRatio);
    void setPresentedCallback(Presented callback) { m_Presented = std::move(callback); }

    // Paints the picture within area (device-independent pixels of the surface) on
    // a painter whose origin is the surface's top-left corner and whose device has
    // the surface's device pixel ratio. Leaves the painter's pen, brush, font,
    // hints and clip changed.
    void paint(QPainter& painter, const QRect& area) const;
    // The picture's size in device pixels.
    QSize deviceSize() const { return m_Shown.frame.deviceSize; }
    double devicePixelRatio() const { return m_Shown.frame.devicePixelRatio; }
    const QFont& font() const { return m_Font; }

    double widthTwips() const override;
    double heightTwips() const override;
    void setFont(const Font& font) override;
    void setBackColor(Colour colour) override;
    void setFillColor(Colour colour) override;
    void setForeColor(Colour colour) override;
    void setPenWidth(int pixels) override;
    void clear() override;
    void startLayer() override;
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
        std::string text;
        QRgb fore = 0; // opaque, as the settings' colours are
        QRgb fill = 0;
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
        std::vector<std::vector<DrawOp>> layers;
    };
    // The first is kept in an image, the rest are painted at each paint.
    static constexpr std::size_t kMaxLayers = 2;

    void record(DrawOp op);
    QPointF toPixels(TwipsPoint p) const;
    // A line's end moved to where a line of the pen's width comes out crisp.
    QPointF alignedForPen(QPointF p, int penWidth) const;
    // The pixels text can touch, in device-independent pixels from its top-left
    // corner (generous).
    QRectF textBounds(const std::string& text) const;
    // The pixels an operation can touch, in device pixels (generous).
    QRect deviceBounds(const DrawOp& op) const;
    // How a layer's operations differ between two pictures, in device pixels.
    struct LayerChange {
        QRect before;          // bounds of the operations that went or changed
        QRect after;           // of those that came or changed
        bool noneKept = true;  // no operation stayed the same
    };
    LayerChange changeOf(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after) const;
    void allocate(const PictureFrame& frame);
    // Paints ops over area (device pixels) of the kept image, clipped to it.
    void paintKept(const std::vector<DrawOp>& ops, const QRect& area);
    void paintOp(QPainter& painter, const DrawOp& op) const;
    // Whether op paints area (device pixels) with its fill colour alone: a circle's
    // inside, which a repaint within it fills rather than drawing the circle.
    bool fillsAlone(const DrawOp& op, const QRect& area) const;

    QSize m_LogicalSize;
    double m_TwipsX = 15;
    double m_TwipsY = 15;
    double m_DevicePixelRatio = 1;
    // The first layer of the picture shown.
    QImage m_Kept;
    // A painter on it, kept active between pictures; after m_Kept, so that it ends
    // before its image goes.
    std::unique_ptr<QPainter> m_KeptPainter;
    // Text is measured at the image's resolution even before an image of the
    // current size exists.
    QImage m_MeasuringDevice;
    QFont m_Font;
    std::uint64_t m_FontGeneration = 0;
    // Text extents in the current font and resolution, by text.
    static constexpr std::size_t kMaxKeptExtents = 256;
    std::unordered_map<std::string, TextExtent> m_Extents;
    mutable std::unordered_map<std::string, QRectF> m_TextBounds; // by text, as textBounds()
    QColor m_Back = Qt::white;
    QColor m_Fill = Qt::white;
    QColor m_Fore = Qt::black;
    int m_PenWidth = 1;
    Presented m_Presented;

    bool m_Recording = false;
    std::size_t m_NextLayers = 1; // of m_Next's, the ones in use
    Picture m_Next;  // being recorded; the picture before, emptied, between pictures
    Picture m_Shown; // its first layer in m_Kept
    bool m_HaveShown = false;
};

} // namespace maruclock
