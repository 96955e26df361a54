#include "BorderedLabel.h"

#include <QPainter>

namespace maruclock {

BorderedLabel::BorderedLabel(QWidget* parent) : QLabel(parent)
{
    // The border takes the outermost pixel on every side; the text stays inside it.
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
}

void BorderedLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    drawBorder(painter);
}

void BorderedLabel::drawBorder(QPainter& painter) const
{
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace maruclock
