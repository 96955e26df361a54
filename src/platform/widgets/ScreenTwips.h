#pragma once

#include "base/Units.h"

#include <QRect>

class QWidget;

namespace maruclock {

// Twips per device-independent pixel of the screen a widget is on: 1440 divided by
// the screen's logical DPI, separately for x and y (15 at 96 DPI).
struct TwipsPerPixel {
    double x = 15;
    double y = 15;
};

TwipsPerPixel twipsPerPixel(const QWidget& widget);

// A box in twips as pixels of the widget's screen.
QRect toPixels(const TwipsRect& box, const TwipsPerPixel& tpp);

// Gives a dialog its fixed client size, designed in twips, and centres it on its
// screen.
void centreOnScreen(QWidget& dialog, double clientWidthTwips, double clientHeightTwips);

} // namespace maruclock
