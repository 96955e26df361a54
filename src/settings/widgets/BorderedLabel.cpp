#include "BorderedLabel.h"

#include <QMouseEvent>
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
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BorderedLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit doubleClicked();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace maruclock
