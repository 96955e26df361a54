/*
 * Puts off building the close button until the bar is first made visible, then passes its clicks
 * on as closeClicked, leaving the closing itself to whoever is connected.
 */
#include "CaptionBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace maruclock {

CaptionBar::CaptionBar(QWidget* window) : QWidget(window)
{
    setBackgroundRole(QPalette::Window);
}

void CaptionBar::setVisible(bool visible)
{
    // QWidget's show() comes through here too. m_Built keeps a later show from adding a second
    // layout and button.
    if (visible && !m_Built)
        build();
    QWidget::setVisible(visible);
}

void CaptionBar::build()
{
    m_Built = true;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    row->addStretch();

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoRaise(true);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, close));
    // An icon alone; assistive technology is told what it does.
    close->setAccessibleName(tr("閉じる"));
    // Clicking the button leaves the keyboard focus where it was.
    close->setFocusPolicy(Qt::NoFocus);
    close->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(close);
    connect(close, &QToolButton::clicked, this, &CaptionBar::closeClicked);
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    // What autoFillBackground would fill.
    QPainter painter(this);
    // Uses the role set in the constructor, so a palette change shows at the next paint.
    painter.fillRect(rect(), palette().brush(backgroundRole()));
}

} // namespace maruclock
