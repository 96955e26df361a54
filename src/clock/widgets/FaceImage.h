#pragma once

#include "base/Font.h"
#include "base/Units.h"
#include "clock/ClockFace.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <unordered_map>

class QPainter;

namespace maruclock {

// The face as the clock window paints it, from the face model: in device pixels,
// antialiased; here the face's twips become pixels. Lines of a whole number of
// device pixels are aligned to the device pixels, so that upright and level hands
// show their colour unblended.
//
// All of the face but the second hand is kept in one image. A new picture marks
// where it changed that image (where the read-out or a hand moved; all of it for a
// new dial, size or font), and the next paint brings the image up to date there;
// every paint then draws the second hand over it. So a second costs the window a
// copy of the second hand's rectangle and a line. Every pixel comes out as painting
// the face afresh makes it.
class FaceImage {
public:
    FaceImage();

    // logicalSize: the client area in device-independent pixels; tpp: twips per such
    // pixel; devicePixelRatio: device pixels per device-independent pixel.
    void setGeometry(QSize logicalSize, const TwipsPerPixel& tpp, double devicePixelRatio);
    void setFont(const Font& font);

    // The client area in twips.
    TwipsSize size() const;
    // In the font, at the image's resolution.
    TwipsSize textSize(const std::string& text);

    // Takes the next picture. Returns the part of the face whose pixels it changes, in
    // device-independent pixels; empty when none do.
    QRect show(const FaceModel& face);

    // Paints the face within area (device-independent pixels) on a painter whose
    // origin is the face's top-left corner and whose device has the face's device
    // pixel ratio. Leaves the painter's pen, hints and clip changed.
    void paint(QPainter& painter, const QRect& area);

    // The picture's size in device pixels.
    QSize deviceSize() const;
    double devicePixelRatio() const { return m_DevicePixelRatio; }

private:
    struct TextMetrics {
        TwipsSize size; // the advance and the font's height
        QRectF bounds;  // the pixels it can touch, from its top-left corner (generous)
    };
    const TextMetrics& metricsOf(const std::string& text) const;

    QPointF toPixels(TwipsPoint p) const;
    // A hand's tip or centre moved to where a line of its pen comes out crisp.
    QPointF alignedForPen(QPointF p, int penWidth) const;
    // The device pixels that a rectangle (device-independent pixels) touches.
    QRect deviceBounds(const QRectF& logical) const;
    QRectF toLogical(const QRect& device) const;
    // The device pixels a part of the face can touch (generous).
    QRect boundsOf(const FaceDial& dial) const; // of its edge circle
    QRect boundsOf(const FaceHand& hand, TwipsPoint centre) const;
    QRect boundsOf(const std::optional<FaceHand>& hand, TwipsPoint centre) const;
    QRect boundsOf(TwipsPoint dot) const;
    QRect boundsOf(const FaceText& text) const;
    QRect boundsOf(const std::optional<FaceText>& text) const;
    // Where the kept image differs between two pictures, in device pixels.
    QRect stillChange(const FaceModel& before, const FaceModel& after) const;
    // Brings the kept image up to date within m_Stale.
    void paintStill();
    void paintHand(QPainter& painter, const FaceHand& hand) const;
    // Whether area (device pixels) lies wholly inside the edge circle's fill, which
    // a repaint there fills rather than drawing the circle.
    bool fillsAlone(const FaceDial& dial, const QRect& area) const;

    QSize m_LogicalSize;
    TwipsPerPixel m_Tpp;
    double m_DevicePixelRatio = 1;
    QFont m_Font;
    bool m_FontSet = false;
    // Text is measured at the image's resolution even before an image of the
    // current size exists.
    QImage m_MeasuringDevice;
    // By text, in the current font and resolution: shaping the dozen texts of every
    // picture is most of what computing a face costs.
    static constexpr std::size_t kMaxKeptTexts = 256;
    mutable std::unordered_map<std::string, TextMetrics> m_Texts;

    FaceModel m_Face;
    bool m_HaveFace = false;
    QImage m_Kept;  // the picture shown but for its second hand, but within m_Stale
    QRect m_Stale;  // device pixels
};

} // namespace maruclock
