#pragma once

#include "clock/FaceSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <functional>
#include <memory>

namespace maruclock {

// The clock window's persistent drawing surface: an image in device pixels that only
// DrawClock paints into and that the window copies on expose. Drawing calls between
// clear() and present() go to one QPainter, antialiased.
class QtFaceSurface : public FaceSurface {
public:
    // logicalSize: the client area in device-independent pixels; twipsX/twipsY: twips
    // per such pixel; dpr: device pixels per device-independent pixel.
    void setGeometry(QSize logicalSize, double twipsX, double twipsY, double devicePixelRatio);
    // Called by present(), so the window can schedule a repaint.
    void setPresentedCallback(std::function<void()> callback) { m_Presented = std::move(callback); }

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
    void circle(TwipsPoint centre, std::int32_t radius) override;
    void line(TwipsPoint from, TwipsPoint to) override;
    void point(TwipsPoint at) override;
    TextExtent textExtent(const std::string& text) override;
    void printText(TwipsPoint topLeft, const std::string& text) override;
    void present() override;

private:
    QPointF toPixels(TwipsPoint p) const;
    QPen pen() const;
    bool painting() const { return m_Painter != nullptr; }

    QSize m_LogicalSize;
    double m_TwipsX = 15;
    double m_TwipsY = 15;
    double m_DevicePixelRatio = 1;
    QImage m_Image;
    // Text is measured at the image's resolution even before an image of the
    // current size exists.
    QImage m_MeasuringDevice;
    std::unique_ptr<QPainter> m_Painter;
    QFont m_Font;
    QColor m_Back = Qt::white;
    QColor m_Fill = Qt::white;
    QColor m_Fore = Qt::black;
    int m_PenWidth = 1;
    std::function<void()> m_Presented;
};

} // namespace maruclock
