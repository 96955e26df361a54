#pragma once

#include "base/Units.h"

#include <QRect>

class QWidget;

namespace maruclock {

// Twips per device-independent pixel of the screen a widget is on, from the
// screen's logical DPI; a screen that reports none counts as 96 DPI.
TwipsPerPixel twipsPerPixel(const QWidget& widget);

// A box in twips as whole pixels of the widget's screen.
QRect toPixels(const TwipsRect& box, const TwipsPerPixel& tpp);

// Gives a dialog its fixed client size, designed in twips, and centres it on its
// screen.
void centreOnScreen(QWidget& dialog, double clientWidthTwips, double clientHeightTwips);

} // namespace maruclock
