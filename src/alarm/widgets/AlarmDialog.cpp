#include "AlarmDialog.h"

#include "alarm/AlarmLayout.h"
#include "platform/widgets/ProgramEnd.h"
#include "platform/widgets/ScreenTwips.h"
#include "platform/widgets/StaysOnTop.h"
#include "platform/widgets/X11Window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <memory>

namespace maruclock {

namespace {

// The dialog as designed, in twips.
constexpr double kClientWidth = 4110;
constexpr double kClientHeight = 2115;
constexpr double kTextHeight = 480;
constexpr double kButtonWidth = 1300;
constexpr double kButtonHeight = 315;

} // namespace

AlarmDialog::AlarmDialog(Beeper& beeper)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_Beeper(beeper),
      m_Text(new QLabel(QStringLiteral("お時間です"), this)),
      m_OkButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmBeep"));
    setWindowTitle(QString());
    setModal(true);
    m_Text->setObjectName(QStringLiteral("lblCaption"));
    m_Text->setAlignment(Qt::AlignCenter);
    m_Text->setWordWrap(true);
    m_OkButton->setObjectName(QStringLiteral("cmdOK"));
    m_OkButton->setDefault(true);
    connect(m_OkButton, &QPushButton::clicked, this, &AlarmDialog::confirm);

    m_BeepTimer.setInterval(kBeepIntervalMs);
    connect(&m_BeepTimer, &QTimer::timeout, this, [this] { m_Beeper.beep(); });

    setStaysOnTop(*this, true);
    keepOutOfTaskbar(*this);
}

void AlarmDialog::run(const QString& text, Beeper& beeper)
{
    const std::unique_ptr<AlarmDialog> dialog(new AlarmDialog(beeper));
    dialog->layOut(text);
    dialog->m_BeepTimer.start();
    dialog->exec();
}

void AlarmDialog::layOut(const QString& text)
{
    centreOnScreen(*this, kClientWidth, kClientHeight);
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    const AlarmLayout layout = layOutAlarm(width() * tpp.x, height() * tpp.y, kTextHeight,
        kButtonWidth, kButtonHeight);
    m_Text->setGeometry(toPixels(layout.text, tpp));
    m_OkButton->setGeometry(toPixels(layout.button, tpp));
    m_Text->setText(text);
    m_Text->setVisible(!text.isEmpty());
    m_OkButton->setFocus();
}

void AlarmDialog::confirm()
{
    m_BeepTimer.stop();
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
        m_BeepTimer.stop();
        event->accept();
    } else {
        event->ignore();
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
