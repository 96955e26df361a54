/*
 * Runs the alarm as a blocking dialog. ShowEx builds it, lays it out, starts the beep timer and
 * enters the modal loop, which the OK button ends through confirm. m_Confirmed and programEnding()
 * together decide whether a close request is let through, while reject depends on programEnding()
 * alone.
 */
#include "frmBeep.h"

#include "alarm/AlarmLayout.h"
#include "platform/widgets/ProgramEnd.h"
#include "platform/widgets/Twips.h"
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
constexpr double kCaptionHeight = 480;
constexpr double kButtonWidth = 1300;
constexpr double kButtonHeight = 315;

} // namespace

frmBeep::frmBeep(Beeper& beeper)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_Beeper(beeper),
      lblCaption(new QLabel(QStringLiteral("お時間です"), this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmBeep"));
    setWindowTitle(QString());
    setModal(true);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setWordWrap(true);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmBeep::confirm);

    timBeep.setInterval(kBeepIntervalMs);
    // The timer repeats, so the beeps go on until confirm or an accepted close stops it.
    connect(&timBeep, &QTimer::timeout, this, [this] { m_Beeper.beep(); });

    m_Helper.AttachForm(this);
    m_Helper.SetTopMost(true);
    keepOutOfTaskbar(*this);
}

void frmBeep::ShowEx(const QString& caption, Beeper& beeper)
{
    // The dialog has no parent, so this pointer is its sole owner and destroys it, with its child
    // widgets, once exec returns.
    const std::unique_ptr<frmBeep> dialog(new frmBeep(beeper));
    dialog->layOut(caption);
    // Timeouts are delivered by the event loop that exec runs, so the first beep comes about half
    // a second after this.
    dialog->timBeep.start();
    dialog->exec();
}

void frmBeep::layOut(const QString& caption)
{
    centreOnScreen(*this, kClientWidth, kClientHeight);
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    // The window's size is whole pixels, so it is read back after centreOnScreen and converted to
    // twips; the controls are then centred in the window as it really is.
    const AlarmLayout layout = layOutAlarm(width() * tpp.x, height() * tpp.y, kCaptionHeight,
        kButtonWidth, kButtonHeight);
    lblCaption->setGeometry(toPixels(layout.caption, tpp));
    cmdOK->setGeometry(toPixels(layout.button, tpp));
    lblCaption->setText(caption);
    lblCaption->setVisible(!caption.isEmpty());
    cmdOK->setFocus();
}

void frmBeep::confirm()
{
    timBeep.stop();
    // Set before accept() so that closeEvent lets through a close that accept() may set off.
    m_Confirmed = true;
    accept();
}

void frmBeep::reject()
{
    // QDialog turns Escape into reject(), so doing nothing here keeps the alarm open.
    if (programEnding())
        QDialog::reject();
}

void frmBeep::closeEvent(QCloseEvent* event)
{
    if (m_Confirmed || programEnding()) {
        timBeep.stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void frmBeep::paintEvent(QPaintEvent*)
{
    // A frameless window carries its own fixed dialog border.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace maruclock
