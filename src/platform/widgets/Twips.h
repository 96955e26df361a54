#pragma once

class QWidget;

namespace maruclock {

// Twips per device-independent pixel of the screen a widget is on: 1440 divided by
// the screen's logical DPI, separately for x and y (15 at 96 DPI).
struct TwipsPerPixel {
    double x = 15;
    double y = 15;
};

TwipsPerPixel twipsPerPixel(const QWidget& widget);

} // namespace maruclock
