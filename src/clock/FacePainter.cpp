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
        // In clock mode the read-out and all hands but the last change every few
        // seconds at most, the last hand every second (in countdown mode the
        // read-out changes every second too).
        surface.printText(face.readout.topLeft, face.readout.text);
        for (std::size_t i = 0; i < face.hands.size(); ++i) {
            const FaceHand& hand = face.hands[i];
            if (i + 1 == face.hands.size())
                surface.startLayer();
            surface.setPenWidth(hand.penWidthPx);
            surface.setForeColor(hand.colour);
            surface.line(face.centre, hand.tip);
        }
    }
    surface.present();
}

} // namespace maruclock
