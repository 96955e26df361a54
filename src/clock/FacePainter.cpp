#include "FacePainter.h"

namespace maruclock {

void paintFace(FaceSurface& surface, const FaceModel& face)
{
    surface.clear();
    if (face.edgeRadius) {
        surface.setPenWidth(FaceModel::kEdgePenPx);
        surface.setForeColor(face.edgeColour);
        surface.circle(face.centre, *face.edgeRadius);
    }
    surface.setForeColor(face.foreColour);
    if (!face.blank) {
        surface.setPenWidth(FaceModel::kMarkPenPx);
        for (const FaceText& numeral : face.numerals)
            surface.printText(numeral.topLeft, numeral.text);
        for (const TwipsPoint& dot : face.dots)
            surface.point(dot);
        surface.startLayer();
        surface.printText(face.readout.topLeft, face.readout.text);
        for (std::size_t i = 0; i < face.hands.size(); ++i) {
            const FaceHand& hand = face.hands[i];
            // Each hand moves more often than the one before it.
            if (i > 0)
                surface.startLayer();
            surface.setPenWidth(hand.penWidthPx);
            surface.setForeColor(hand.colour);
            surface.line(face.centre, hand.tip);
        }
    }
    surface.present();
}

} // namespace maruclock
