#include "frmClock.h"

#include "ClockMenu.h"
#include "alarm/widgets/frmBeep.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/ProgramEnd.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowHelper.h"
#include "platform/widgets/X11Window.h"
#include "settings/widgets/frmSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

namespace maruclock {

namespace {

// The window as designed, in twips: the client area, its place on the screen, and
// the caption bar at the client area's top right corner.
constexpr double kDesignClientWidth = 2775;
constexpr double kDesignClientHeight = 2535;
constexpr double kDesignLeft = 6015;
constexpr double kDesignTop = 6120;
constexpr double kCaptionBarWidth = 465;
constexpr double kCaptionBarHeight = 390;

constexpr int kTickMs = 100;
constexpr int kMinimumClientPixels = 24;

QRegion regionOf(const std::vector<PixelSpan>& spans)
{
    std::vector<QRect> rows;
    rows.reserve(spans.size());
    for (const PixelSpan& span : spans)
        rows.emplace_back(span.x, span.y, span.width, 1);
    QRegion region;
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

// The face with everything outside the circle made transparent, the circle's edge
// antialiased; circle is in the face's device-independent pixels.
QImage clippedToCircle(const QImage& face, const QRectF& circle)
{
    QImage clipped(face.size(), QImage::Format_ARGB32_Premultiplied);
    clipped.setDevicePixelRatio(face.devicePixelRatio());
    clipped.fill(Qt::transparent);
    QPainter painter(&clipped);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, face);
    return clipped;
}

InitialFont initialFontOf(const QFont& font)
{
    const QFontInfo actual(font);
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : actual.pointSizeF();
    return {font.family().toStdString(), size, font.bold(), font.italic()};
}

} // namespace

frmClock::frmClock(ClockSettings& settings, const TimeSource& time, Beeper& beeper, std::string storeName)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_Settings(settings),
      m_Beeper(beeper),
      m_StoreName(std::move(storeName)),
      m_Logic(*this, time, beeper, settings),
      cpbClock(new CaptionBar(this))
{
    // With a compositor the round edge is drawn antialiased on a translucent window
    // that takes input only inside the circle; without one the window is cut to
    // the circle's exact pixels.
    m_Translucent = compositorActive();
    setAttribute(Qt::WA_TranslucentBackground, m_Translucent);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_Translucent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(kMinimumClientPixels + 2 * kBorder, kMinimumClientPixels + 2 * kBorder);

    const TwipsPerPixel tpp = twipsPerPixel(*this);
    setGeometry(qRound(kDesignLeft / tpp.x), qRound(kDesignTop / tpp.y),
        qRound(kDesignClientWidth / tpp.x) + 2 * kBorder, qRound(kDesignClientHeight / tpp.y) + 2 * kBorder);

    cpbClock->setObjectName(QStringLiteral("cpbClock"));
    cpbClock->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    cpbClock->setMaxButton(false);
    cpbClock->setMinButton(false);
    connect(cpbClock, &CaptionBar::closeClicked, this, &QWidget::close);

    m_Surface.setPresentedCallback([this] { update(clientRect()); });

    timClock.setInterval(kTickMs);
    // Queued, so the tick runs outside the timer's own handler: the alarm's modal
    // loop starts from within a tick, and Qt fires no timer again while its handler
    // runs, which would stop the face for as long as the alarm is open.
    connect(&timClock, &QTimer::timeout, this, [this] { m_Logic.onTick(); }, Qt::QueuedConnection);
    timBeep.setInterval(HourlyChime::kIntervalMs);
    timBeep.setSingleShot(true);
    connect(&timBeep, &QTimer::timeout, this, [this] { m_Logic.onChimeTimer(); });
}

frmClock::~frmClock() = default;

WindowHelper& frmClock::helper()
{
    if (!m_Helper)
        m_Helper = std::make_unique<WindowHelper>();
    return *m_Helper;
}

void frmClock::load()
{
    WindowHelper& h = helper();
    h.AttachForm(this);
    h.SetStoreName(m_StoreName);
    h.SetFlag1(true);
    h.SetFlag2(true);
    updateSurfaceGeometry();
    placeCaptionBar();
    m_Logic.Load(h.store(), initialFontOf(QApplication::font()));
    // The platform window is made now, after the load applied the flags that are
    // cheaper before it exists (always-on-top), and before it is shown.
    create();
    keepOutOfTaskbar(*this);
    // A screen of another density changes the face's size in pixels and twips.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        updateSurfaceGeometry();
        placeCaptionBar();
        m_Logic.onResize();
    });
    timClock.start();
}

void frmClock::unload()
{
    if (m_Unloaded)
        return;
    m_Unloaded = true;
    markProgramEnding();
    timClock.stop();
    timBeep.stop();
    m_Logic.Unload(helper().store());
    helper().Flush();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
}

QRect frmClock::clientRect() const
{
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void frmClock::updateSurfaceGeometry()
{
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    m_Surface.setGeometry(clientRect().size(), tpp.x, tpp.y, devicePixelRatioF());
}

void frmClock::placeCaptionBar()
{
    // Sized by its design in twips and kept at the client area's top right corner.
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    const QSize size(qRound(kCaptionBarWidth / tpp.x), qRound(kCaptionBarHeight / tpp.y));
    const QRect client = clientRect();
    cpbClock->setGeometry(client.right() + 1 - size.width(), client.top(), size.width(), size.height());
}

ShapeMetrics frmClock::shapeMetrics() const
{
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    const QRect client = clientRect();
    return {client.width() * tpp.x, client.height() * tpp.y, tpp.x, tpp.y, client.left(), client.top()};
}

void frmClock::setWindowRegion(const std::optional<PixelBox>& box)
{
    m_Circle = box;
    const std::optional<QRegion> region = box ? std::optional(regionOf(ellipseSpans(*box))) : std::nullopt;
    if (m_Translucent) {
        setInputShape(*this, region);
    } else if (!setWindowShape(*this, region)) {
        // Not on X11: Qt's own mask, which clips painting as well.
        if (region)
            setMask(*region);
        else
            clearMask();
    }
    update();
}

void frmClock::setCaptionBarVisible(bool visible)
{
    cpbClock->setVisible(visible);
}

void frmClock::setTopMost(bool topMost)
{
    helper().SetTopMost(topMost);
}

void frmClock::setChimeTimerRunning(bool running)
{
    if (running)
        timBeep.start();
    else
        timBeep.stop();
}

void frmClock::runAlarm(const std::string& caption)
{
    frmBeep::ShowEx(QString::fromStdString(caption), m_Beeper);
}

void frmClock::runSettingsDialog(ClockSettings& settings)
{
    frmSet::ShowEx(settings);
}

void frmClock::repaintFromSurface()
{
    update();
}

void frmClock::closeWindow()
{
    close();
}

void frmClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = clientRect();
    if (m_Translucent && m_Circle) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        const QRectF circle(m_Circle->x1 - client.left(), m_Circle->y1 - client.top(), m_Circle->x2 - m_Circle->x1,
            m_Circle->y2 - m_Circle->y1);
        painter.drawImage(client.topLeft(), clippedToCircle(m_Surface.image(), circle));
        return;
    }
    // The sizable border, shown in rectangular mode; the round shape cuts it away.
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(client.topLeft(), m_Surface.image());
}

void frmClock::resizeEvent(QResizeEvent*)
{
    updateSurfaceGeometry();
    placeCaptionBar();
    m_Logic.onResize();
}

void frmClock::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void frmClock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    keepOutOfTaskbar(*this);
}

Qt::Edges frmClock::resizeEdgesAt(QPoint position) const
{
    if (m_Logic.round())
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

void frmClock::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = resizeEdgesAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle() != nullptr) {
        helper().cancelDrag();
        windowHandle()->startSystemResize(edges);
    }
}

void frmClock::mouseMoveEvent(QMouseEvent* event)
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

void frmClock::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_Logic.onDoubleClick();
}

void frmClock::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(rect().center());
    popUpMenu(at);
}

void frmClock::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        popUpMenu(mapToGlobal(rect().center()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmClock::popUpMenu(QPoint globalPosition)
{
    if (m_Menu == nullptr)
        m_Menu = new ClockMenu([this](int index) { m_Logic.onMenuCommand(index); }, this);
    m_Logic.onMenuPopup();
    m_Menu->sync(m_Logic.menu());
    m_Menu->popup(globalPosition);
}

} // namespace maruclock
