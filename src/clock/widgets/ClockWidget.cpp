#include "ClockWidget.h"

#include "ClockPopupMenu.h"
#include "alarm/widgets/AlarmDialog.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DesktopSizeLimit.h"
#include "platform/widgets/DragToMove.h"
#include "platform/widgets/FirstPlacement.h"
#include "platform/widgets/InputHold.h"
#include "platform/widgets/KeyboardKeeper.h"
#include "platform/widgets/ModalRecall.h"
#include "platform/widgets/ProgramEnd.h"
#include "platform/widgets/QtFont.h"
#include "platform/widgets/ScreenTwips.h"
#include "platform/widgets/StaysOnTop.h"
#include "platform/widgets/WindowPlacement.h"
#include "platform/widgets/X11Window.h"
#include "settings/PlacementSettings.h"
#include "settings/widgets/SettingsDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <cstdio>

namespace maruclock {

namespace {

// The window as designed, in twips: its client area and place on the screen, and
// the caption bar's size (it sits at the client area's top right corner).
constexpr TwipsRect kDesignClient{6015, 6120, 2775, 2535};
constexpr TwipsRect kCaptionBar{0, 0, 465, 390};

// Face that the smallest window leaves beside and below the caption bar (whose close
// box fills it), to click and drag.
constexpr int kMinimumFacePixels = 24;

} // namespace

ClockWidget::ClockWidget(ClockSettings& settings, SettingsFile& settingsFile, const TimeSource& time, Beeper& beeper,
    std::chrono::milliseconds tickPeriod)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_SettingsFile(settingsFile),
      m_Beeper(beeper),
      m_Controller(*this, time, beeper, settings),
      m_DragToMove(new DragToMove(*this)),
      m_CaptionBar(new CaptionBar(this)),
      m_AlarmHold(new InputHold(*this)),
      m_Ticker([this] { m_Controller.onTick(); }, tickPeriod),
      m_Shape(*this, [this] { update(); })
{
    // A window with an alpha channel, so that the round edge can be drawn
    // antialiased where a compositor blends it; without a compositor the window is
    // painted opaque and cut to the circle's exact pixels. The visual is chosen when
    // the platform window is made and cannot change later.
    setAttribute(Qt::WA_TranslucentBackground);
    new ModalRecall(*this);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    updateMinimumSize();
    m_SizeLimit = new DesktopSizeLimit(*this);

    setGeometry(toPixels(kDesignClient, twipsPerPixel(*this)).adjusted(0, 0, 2 * kBorder, 2 * kBorder));

    m_CaptionBar->setObjectName(QStringLiteral("cpbClock"));
    m_CaptionBar->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    connect(m_CaptionBar, &CaptionBar::closeClicked, this, &QWidget::close);

    m_ChimeTimer.setInterval(HourlyChime::kIntervalMs);
    m_ChimeTimer.setSingleShot(true);
    connect(&m_ChimeTimer, &QTimer::timeout, this, [this] { m_Controller.onChimeTimer(); });
}

ClockWidget::~ClockWidget() = default;

void ClockWidget::load()
{
    m_SavedPlacement = readPlacement(m_SettingsFile, windowPlacement(*this));
    restoreWindowSize(*this, *m_SavedPlacement);
    updateFaceGeometry();
    placeCaptionBar();
    // The load sets always-on-top first, as a widget flag, and then the first shape,
    // which makes the platform window (the X shape needs it) with that flag.
    m_Controller.load(m_Store, fromScreenFont(QApplication::font()));
    create();
    keepOutOfTaskbar(*this);
    if (askToFloat(*this))
        new FirstPlacement(*this);
    // A screen of another density changes the face's size in pixels and twips.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        updateMinimumSize();
        updateFaceGeometry();
        placeCaptionBar();
        m_Controller.onResize();
    });
    m_Ticker.start();
}

void ClockWidget::unload()
{
    if (m_Unloaded)
        return;
    m_Unloaded = true;
    markProgramEnding();
    m_Ticker.stop();
    m_ChimeTimer.stop();
    saveSettings();
}

void ClockWidget::saveSettings()
{
    m_Controller.writeSettings(m_Store);
    writePlacement(m_SettingsFile, windowPlacement(*this));
    if (const Status saved = m_SettingsFile.save(); !saved)
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), saved.message().c_str());
}

void ClockWidget::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // The open alarm alone, so that after OK the window manager gives the keyboard
    // back to the window that had it, not to a clock that only passed it on.
    if (QWidget* alarm = m_AlarmHold->dialog()) {
        activateOnCurrentDesktop(*alarm);
        return;
    }
    for (QWidget* window : {static_cast<QWidget*>(this), QApplication::activeModalWidget()}) {
        if (window != nullptr && window->isVisible())
            activateOnCurrentDesktop(*window);
    }
}

void ClockWidget::startCountdown(std::int16_t minutes)
{
    m_Controller.onCountdownRequest(minutes);
}

void ClockWidget::stopCountdown()
{
    m_Controller.onMenuCommand(MenuCommand::StopCountdown);
}

void ClockWidget::openSettings()
{
    m_Controller.onMenuCommand(MenuCommand::Settings);
    bringToFront();
}

QRect ClockWidget::clientRect() const
{
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void ClockWidget::updateFaceGeometry()
{
    // No larger than the desktop, even while a window made larger waits to shrink back.
    const QSize face = clientRect().size().boundedTo(maximumSize() - QSize(2 * kBorder, 2 * kBorder));
    m_Face.setGeometry(face, twipsPerPixel(*this), devicePixelRatioF());
}

QSize ClockWidget::captionBarSize() const
{
    return toPixels(kCaptionBar, twipsPerPixel(*this)).size();
}

void ClockWidget::updateMinimumSize()
{
    const QSize bar = captionBarSize();
    setMinimumSize(bar.width() + kMinimumFacePixels + 2 * kBorder, bar.height() + kMinimumFacePixels + 2 * kBorder);
}

void ClockWidget::placeCaptionBar()
{
    // Kept at the client area's top right corner.
    const QSize size = captionBarSize();
    const QRect client = clientRect();
    m_CaptionBar->setGeometry(client.right() + 1 - size.width(), client.top(), size.width(), size.height());
}

ShapeMetrics ClockWidget::shapeMetrics() const
{
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    const QRect client = clientRect();
    return {tpp.twips(client.width(), client.height()), tpp, client.left(), client.top()};
}

void ClockWidget::setRoundShape(const std::optional<PixelRect>& box)
{
    // The load's shape tells what the user will see of the window, by which it is
    // placed; before the shape makes the platform window, since a window moved
    // between its making and its mapping may be told its window manager frame's
    // place instead of its own.
    if (m_SavedPlacement) {
        restoreWindowPlace(*this, *m_SavedPlacement, box.value_or(PixelRect{0, 0, width(), height()}));
        m_SavedPlacement.reset();
    }
    m_Shape.set(box);
}

void ClockWidget::setCaptionBarVisible(bool visible)
{
    m_CaptionBar->setVisible(visible);
}

void ClockWidget::setTopMost(bool topMost)
{
    setStaysOnTop(*this, topMost);
}

void ClockWidget::setChimeTimerRunning(bool running)
{
    if (running)
        m_ChimeTimer.start();
    else
        m_ChimeTimer.stop();
}

void ClockWidget::showFace(const FaceModel& face)
{
    const QRect changed = m_Face.show(face);
    if (!changed.isEmpty())
        update(changed.translated(clientRect().topLeft()));
    m_ReadoutAccessibility.show(m_Controller.readout(), m_Controller.countdownMinutes() != 0);
}

void ClockWidget::openAlarm(const std::string& text)
{
    // Not modal, which would take the keyboard from the application in use: the
    // clock holds its own input until OK.
    auto* alarm = new AlarmDialog(QString::fromStdString(text), m_Beeper, this);
    alarm->setAttribute(Qt::WA_DeleteOnClose);
    // After OK the keyboard goes back to the window that had it before the alarm, or
    // to the clock when the user chose the clock meanwhile: clicked it (Qt need not
    // see the focus pass through the clock then), or went from it to the alarm. Most
    // window managers give it back to another program's window, but not kwin, and
    // not always to the clock (openbox, xfwm4); so it is asked for as the user's
    // request (Qt's own request xfwm4 refuses).
    m_KeyboardBackToClock = false;
    m_KeyboardBeforeAlarm = activeX11Window();
    connect(qApp, &QApplication::focusChanged, alarm, [this, alarm](QWidget* from, QWidget* to) {
        if (to != nullptr && to->window() == alarm && from != nullptr && from->window() == this)
            m_KeyboardBackToClock = true;
    });
    connect(alarm, &QDialog::finished, this, [this] {
        m_Controller.onAlarmConfirmed();
        if (m_Unloaded)
            return;
        if (m_KeyboardBackToClock)
            activateOnCurrentDesktop(*this);
        else if (m_KeyboardBeforeAlarm != 0 && m_KeyboardBeforeAlarm != winId())
            activateX11Window(*this, m_KeyboardBeforeAlarm);
    });
    if (m_Menu != nullptr)
        m_Menu->close();
    m_AlarmHold->hold(*alarm, [this] { m_KeyboardBackToClock = true; });
    keepKeyboardWhereItIs(*alarm);
    alarm->show();
}

void ClockWidget::openSettingsDialog(ClockSettings& settings)
{
    auto* dialog = new SettingsDialog(settings, m_Pickers, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this] {
        m_Controller.onSettingsClosed();
        takeKeyboardBack();
    });
    dialog->open();
}

void ClockWidget::takeKeyboardBack()
{
    // The dialogs have no parent, and a window manager need not give the focus
    // back to the clock when one closes (openbox leaves no window focused); the
    // keyboard would then reach nothing of the program.
    if (!m_Unloaded)
        activateWindow();
}

void ClockWidget::closeWindow()
{
    close();
}

void ClockWidget::paintEvent(QPaintEvent* event)
{
    // Qt clips all of this to the part being repainted, one rectangle as a rule: the
    // part of the face that changed.
    QPainter painter(this);
    const QRect client = clientRect();
    const QRect area = event->rect().translated(-client.topLeft());
    if (m_Shape.translucent()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.translate(client.topLeft());
        m_Face.paint(painter, area);
        const PixelRect& box = *m_Shape.circle();
        const QRectF circle(box.x - client.left(), box.y - client.top(), box.width, box.height);
        m_CircleCut.apply(painter, circle, m_Face.deviceSize(), m_Face.devicePixelRatio());
        return;
    }
    // The sizable border, shown in rectangular mode; the round shape cuts it away.
    // The face covers the rest, and most repaints lie within it.
    if (!client.contains(event->rect())) {
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.translate(client.topLeft());
    m_Face.paint(painter, area);
}

void ClockWidget::resizeEvent(QResizeEvent*)
{
    m_SizeLimit->enforce();
    updateFaceGeometry();
    placeCaptionBar();
    m_Controller.onResize();
}

void ClockWidget::closeEvent(QCloseEvent* event)
{
    unload();
    // Every other window of the program goes with the clock, its dialogs among them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
}

void ClockWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The clock has neither a minimise button nor a task bar entry, so nothing would
    // bring it back; window managers minimise it all the same, along with a dialog
    // of its that the user minimised.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            keepKeyboardWhereItIs(*this);
            showNormal();
        });
    }
}

void ClockWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    keepOutOfTaskbar(*this);
    // A clock just started takes the keyboard, as any program the user starts; one
    // that the window system shows again (restored from minimised) leaves it where it is.
    if (!event->spontaneous())
        activateWindow();
}

Qt::Edges ClockWidget::resizeEdgesAt(QPoint position) const
{
    if (m_Controller.round())
        return {};
    Qt::Edges edges;
    if (position.x() < kBorder)
        edges |= Qt::LeftEdge;
    if (position.x() >= width() - kBorder)
        edges |= Qt::RightEdge;
    if (position.y() < kBorder)
        edges |= Qt::TopEdge;
    if (position.y() >= height() - kBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void ClockWidget::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = resizeEdgesAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle() != nullptr) {
        m_DragToMove->cancel();
        windowHandle()->startSystemResize(edges);
    }
}

void ClockWidget::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::Edges edges = resizeEdgesAt(event->position().toPoint());
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void ClockWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_Controller.onDoubleClick();
}

void ClockWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const bool fromMouse = event->reason() == QContextMenuEvent::Mouse;
    popUpMenu(fromMouse ? event->globalPos() : mapToGlobal(rect().center()), !fromMouse);
}

void ClockWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        popUpMenu(mapToGlobal(rect().center()), true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClockWidget::popUpMenu(QPoint globalPosition, bool fromKeyboard)
{
    if (m_Menu == nullptr)
        m_Menu = new ClockPopupMenu([this](MenuCommand command) { m_Controller.onMenuCommand(command); }, this);
    m_Controller.onMenuPopup();
    m_Menu->sync(m_Controller.menu());
    m_Menu->open(globalPosition, fromKeyboard);
}

} // namespace maruclock
