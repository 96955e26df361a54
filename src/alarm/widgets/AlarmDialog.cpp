#include "AlarmDialog.h"

#include "alarm/AlarmLayout.h"
#include "platform/widgets/KeyboardKeeper.h"
#include "platform/widgets/ProgramEnd.h"
#include "platform/widgets/ScreenTwips.h"
#include "platform/widgets/StaysOnTop.h"
#include "platform/widgets/X11Window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace maruclock {

namespace {

// Of the screen's available area, what a grown alarm may take at most.
constexpr double kLargestShareOfScreen = 0.9;

} // namespace

AlarmDialog::AlarmDialog(const QString& text, Beeper& beeper, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_Beeper(beeper),
      m_Text(new QLabel(tr("お時間です"), this)),
      m_OkButton(new QPushButton(tr("OK"), this)),
      m_BeepTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmBeep"));
    setWindowTitle(QString());
    m_Text->setObjectName(QStringLiteral("lblCaption"));
    // The user's text as written: never read as markup, which could also load files.
    m_Text->setTextFormat(Qt::PlainText);
    m_Text->setAlignment(Qt::AlignCenter);
    m_Text->setWordWrap(true);
    m_OkButton->setObjectName(QStringLiteral("cmdOK"));
    m_OkButton->setDefault(true);
    connect(m_OkButton, &QPushButton::clicked, this, &AlarmDialog::confirm);

    m_BeepTimer->setObjectName(QStringLiteral("timBeep"));
    m_BeepTimer->setInterval(kBeepIntervalMs);
    connect(m_BeepTimer, &QTimer::timeout, this, [this] { m_Beeper.beep(); });

    setAttribute(Qt::WA_ShowWithoutActivating);
    if (owner != nullptr)
        setScreen(owner->screen());
    setStaysOnTop(*this, true);
    keepOutOfTaskbar(*this);
    showOnAllDesktops(*this);
    layOut(text);
}

void AlarmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_Confirmed)
        m_BeepTimer->start();
}

TwipsSize AlarmDialog::textSize(const QString& text, int widestPixels) const
{
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    const QFontMetrics metrics(m_Text->font());
    // Its lines unwrapped where the screen has room for them, wrapped where not.
    const int lineWidth = metrics.boundingRect(QRect(), Qt::AlignCenter, text).width();
    const int wrapWidth = std::max(tpp.wholePixelsX(kAlarmClientWidth), std::min(lineWidth, widestPixels));
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, wrapWidth, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
    // The label keeps a margin of its own on each side.
    const int margin = 2 * m_Text->margin() + 2 * metrics.averageCharWidth();
    return tpp.twips(wrapped.width() + margin, wrapped.height());
}

void AlarmDialog::layOut(const QString& text)
{
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const TwipsSize largest
        = tpp.twips(available.width() * kLargestShareOfScreen, available.height() * kLargestShareOfScreen);
    const AlarmSize size = alarmSizeFor(textSize(text, tpp.wholePixelsX(largest.width)), largest);
    centreOnScreen(*this, size.client.width, size.client.height);
    const TwipsSize client = tpp.twips(width(), height());
    const AlarmLayout layout
        = layOutAlarm(client.width, client.height, size.textHeight, kAlarmButtonWidth, kAlarmButtonHeight);
    m_Text->setGeometry(toPixels(layout.text, tpp));
    m_OkButton->setGeometry(toPixels(layout.button, tpp));
    // The window has no title: assistive technology names it by the alarm text, or
    // by the label's design caption ("it is time") when that text is empty.
    setAccessibleName(text.isEmpty() ? m_Text->text() : text);
    m_Text->setText(text);
    m_Text->setVisible(!text.isEmpty());
    m_OkButton->setFocus();
}

void AlarmDialog::confirm()
{
    m_BeepTimer->stop();
    m_Confirmed = true;
    accept();
}

void AlarmDialog::reject()
{
    if (programEnding())
        QDialog::reject();
}

void AlarmDialog::closeEvent(QCloseEvent* event)
{
    if (m_Confirmed || programEnding()) {
        m_BeepTimer->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void AlarmDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Minimised, the beeping alarm could not be confirmed, and nothing (it is not in
    // the task bar) would bring it back: restore it at once, the keyboard left where
    // it is.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            keepKeyboardWhereItIs(*this);
            showNormal();
        });
    }
}

void AlarmDialog::paintEvent(QPaintEvent*)
{
    // A frameless window carries its own fixed dialog border.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace maruclock
