/*
 * Describes the button's present state afresh in a style option, from which the style both draws
 * it and works out its size. No hover state is kept here: entering and leaving only ask for a
 * repaint.
 */
#include "CloseButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace maruclock {

CloseButton::CloseButton(QWidget* parent) : QAbstractButton(parent)
{
    setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
}

QStyleOptionToolButton CloseButton::styleOption() const
{
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.iconSize = iconSize();
    option.icon = icon();
    option.state |= QStyle::State_AutoRaise;
    // initFrom() has already set State_MouseOver when it applies, and with State_AutoRaise the
    // style uses that to decide whether a raised frame shows.
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = QStyle::SC_ToolButton;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.pos = pos();
    option.font = font();
    return option;
}

QSize CloseButton::sizeHint() const
{
    QStyleOptionToolButton option = styleOption();
    // initFrom() filled in the widget's current rectangle; the hint must follow from the icon
    // instead.
    option.rect.setSize(option.iconSize);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, option.iconSize, this);
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionToolButton option = styleOption();
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

// The style raises the button while the mouse is over it.
void CloseButton::enterEvent(QEnterEvent* event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void CloseButton::leaveEvent(QEvent* event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace maruclock
