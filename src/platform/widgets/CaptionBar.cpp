#include "CaptionBar.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace maruclock {

CaptionBar::CaptionBar(QWidget* window) : QWidget(window)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    row->addStretch();
    m_Minimise = makeButton(QStyle::SP_TitleBarMinButton, "minimise");
    m_Maximise = makeButton(QStyle::SP_TitleBarMaxButton, "maximise");
    m_Close = makeButton(QStyle::SP_TitleBarCloseButton, "close");
    for (QToolButton* button : {m_Minimise, m_Maximise, m_Close})
        row->addWidget(button);

    connect(m_Minimise, &QToolButton::clicked, window, &QWidget::showMinimized);
    connect(m_Maximise, &QToolButton::clicked, window, [window] {
        window->isMaximized() ? window->showNormal() : window->showMaximized();
    });
    connect(m_Close, &QToolButton::clicked, this, &CaptionBar::closeClicked);
}

QToolButton* CaptionBar::makeButton(QStyle::StandardPixmap icon, const char* objectName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(style()->standardIcon(icon, nullptr, this));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

void CaptionBar::setMaxButton(bool shown)
{
    m_Maximise->setVisible(shown);
}

void CaptionBar::setMinButton(bool shown)
{
    m_Minimise->setVisible(shown);
}

} // namespace maruclock
