#include "GuiDriver.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QProcess>

#include <cmath>

namespace maruclock::test {
namespace {

// Colours of the face, chosen far apart: 0x00BBGGRR in the settings file.
const QColor kEdge(0, 0, 255);
const QColor kBack(255, 255, 200);
const QColor kFore(0, 100, 0);
const QColor kHour(255, 0, 0);
const QColor kMinute(255, 0, 255);
const QColor kSecond(0, 200, 255);

int stored(QColor c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QString colourSettings(const QString& extra = {})
{
    return QStringLiteral("[General]\nEdgeColor=%1\nBackColor=%2\nForeColor=%3\nHourColor=%4\nMinColor=%5\nSecColor=%6\n")
               .arg(stored(kEdge)).arg(stored(kBack)).arg(stored(kFore)).arg(stored(kHour)).arg(stored(kMinute))
               .arg(stored(kSecond))
        + extra;
}

// The hands stand apart at 10:10:20 (hour 305, minute 62, second 120 degrees).
QStringList atTenPastTen()
{
    return fakeTimeEnvironment(QStringLiteral("@2026-03-01 10:10:20"));
}

// Pixels of the window's bounding rectangle outside its inscribed circle that differ
// from what the screen showed before the clock started.
int changedOutsideCircle(const QImage& before, const QImage& shot, const QRect& window)
{
    const QRect client = window.adjusted(4, 4, -4, -4);
    const QPointF centre(client.left() + client.width() / 2.0, client.top() + client.height() / 2.0);
    const double radius = std::min(client.width(), client.height()) / 2.0;
    int changed = 0;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius + 1.5)
                changed += shot.pixel(x, y) != before.pixel(x, y);
        }
    }
    return changed;
}

// A double-click inside the round window has made it a rectangle.
bool showsARectangle(const QImage& before, const QImage& shot, const QRect& window)
{
    return changedOutsideCircle(before, shot, window) > 1000;
}

// xcompmgr for as long as the object lives.
class Compositor {
public:
    explicit Compositor(QStringList arguments = {}) : m_Arguments(std::move(arguments)) {}
    ~Compositor() { stop(); }

    // Returns once it composites: it owns the screen and, unless told to leave the
    // compositing to the server (-a), has painted the screen anew with a background
    // of its own.
    bool start()
    {
        const QImage uncomposited = screenshot();
        m_Process.start(QStringLiteral("xcompmgr"), m_Arguments);
        if (!m_Process.waitForStarted() || !waitUntil(compositorRunning, 5000))
            return false;
        return m_Arguments.contains(QStringLiteral("-a"))
            || waitUntil([&] { return screenshot() != uncomposited; }, 5000);
    }

    // Returns once the screen has no compositor.
    void stop()
    {
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.kill();
        m_Process.waitForFinished();
        waitUntil([] { return !compositorRunning(); }, 5000);
    }

private:
    QStringList m_Arguments;
    QProcess m_Process;
};

class ClockWindowGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
        before = screenshot();
        ASSERT_FALSE(before.isNull()) << "no X server";
    }

    QRect startClock(const QString& settings, const QStringList& environment = {})
    {
        const auto window = clock.launch(settings, environment);
        EXPECT_TRUE(window.has_value()) << "the clock window did not appear";
        return window.value_or(QRect());
    }

    static void doubleClick(const QRect& window) { doubleClickAt(window.center() + QPoint(0, window.height() / 5)); }

    static void doubleClickAt(QPoint at)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
            QStringLiteral("1")});
    }

    // Besides the clock window itself.
    int visibleMenus() { return visibleWindows(clock) - 1; }

    // Whether a right click at the point opens the clock's menu; closes it again. The
    // clock handles its input in order, so once the menu shows, it has handled all
    // input sent before.
    bool menuOpensAt(QPoint at)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("3")});
        const bool opened = waitUntil([&] { return visibleMenus() == 1; }, 5000);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        waitUntil([&] { return visibleMenus() == 0; }, 5000);
        return opened;
    }

    // A double-click on the window's corner, outside the circle, goes to what is
    // below it: the clock stays round.
    void expectTheCornerToTakeNoInput(const QRect& window)
    {
        doubleClickAt(window.topLeft() + QPoint(3, 3));
        ASSERT_TRUE(menuOpensAt(window.center())) << "the clock takes no clicks";
        const QImage shot = screenWhen([&](const QImage& s) { return changedOutsideCircle(before, s, window) == 0; });
        EXPECT_EQ(changedOutsideCircle(before, shot, window), 0) << "the corner took the double-click";
    }

    QImage before;
    ClockProcess clock;
};

TEST_F(ClockWindowGuiTest, RoundFaceShowsItsColoursAndNothingOutsideTheCircle)
{
    const QRect window = startClock(colourSettings(), atTenPastTen());
    const QImage shot = screenshot();
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("round-face.png"));

    // The inscribed circle of the client area (the window less its 4-pixel border).
    const QRect client = window.adjusted(4, 4, -4, -4);
    const int side = std::min(client.width(), client.height());
    const QPointF centre(client.left() + client.width() / 2.0, client.top() + client.height() / 2.0);
    const double radius = side / 2.0;

    int ring = 0;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            const double r = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            if (r > side * 0.475 + 1.5 && r < radius - 1.5)
                ring += isNear(shot.pixelColor(x, y), kEdge);
        }
    }
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0) << "the window shows outside its circle";
    EXPECT_GT(ring, 200) << "no edge ring";

    EXPECT_GT(countNear(shot, client, kBack), side * side / 2);
    EXPECT_GT(countNear(shot, client, kFore, 60), 40) << "numerals";
    EXPECT_GT(countNear(shot, client, kHour), 80) << "hour hand";
    EXPECT_GT(countNear(shot, client, kMinute), 40) << "minute hand";
    EXPECT_GT(countNear(shot, client, kSecond, 80), 15) << "second hand";
}

TEST_F(ClockWindowGuiTest, ClicksOutsideTheCircleGoToWhatIsBelow)
{
    const QRect window = startClock(colourSettings());
    expectTheCornerToTakeNoInput(window);
}

TEST_F(ClockWindowGuiTest, UnderACompositorTheEdgeIsAntialiasedAndTheCornersTakeNoInput)
{
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not take over the screen";
    before = screenshot();
    const QRect window = startClock(colourSettings());
    // The compositor draws the painted window at its own next frame, later under load.
    const QImage shot = screenWhen([&](const QImage& s) { return changedOutsideCircle(before, s, window) == 0; });
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("composited-face.png"));
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);

    // Along the circle's edge, pixels blend the edge colour with the screen below.
    const QRect client = window.adjusted(4, 4, -4, -4);
    const QPointF centre(client.left() + client.width() / 2.0, client.top() + client.height() / 2.0);
    const double radius = std::min(client.width(), client.height()) / 2.0;
    int blended = 0;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            const double r = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(r - radius) < 1.0 && !isNear(c, kEdge, 8) && !isNear(c, before.pixelColor(x, y), 8))
                ++blended;
        }
    }
    EXPECT_GT(blended, 100) << "the edge is not antialiased";

    expectTheCornerToTakeNoInput(window);
    doubleClick(window);
    EXPECT_TRUE(waitUntil([&] { return showsARectangle(before, screenshot(), window); }, 5000))
        << "no rectangle after a double-click inside";
}

TEST_F(ClockWindowGuiTest, DoubleClickSwitchesToARectangleWithCaptionBarAndBack)
{
    const QRect window = startClock(colourSettings());
    const QRect client = window.adjusted(4, 4, -4, -4);
    // The corners of the client area now show the face's background; the caption
    // bar sits in the top right corner (design 465 x 390 twips: 31 x 26 pixels).
    const QRect bottomLeft(client.left(), client.bottom() - 5, 6, 6);
    const QRect captionBar(client.right() - 30, client.top(), 31, 26);
    doubleClick(window);
    QImage shot = screenWhen([&](const QImage& s) {
        return countNear(s, bottomLeft, kBack) == 36 && countNear(s, captionBar, kBack) < 31 * 26 / 2
            && countNear(s, client, kEdge) == 0;
    });
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("rectangular-face.png"));
    EXPECT_EQ(countNear(shot, bottomLeft, kBack), 36);
    EXPECT_LT(countNear(shot, captionBar, kBack), 31 * 26 / 2) << "no caption bar";
    EXPECT_EQ(countNear(shot, client, kEdge), 0) << "an edge ring in rectangular mode";

    doubleClick(window);
    const QPoint corner = window.topLeft() + QPoint(2, 2);
    shot = screenWhen([&](const QImage& s) { return s.pixel(corner) == before.pixel(corner) && countNear(s, client, kEdge) > 200; });
    EXPECT_EQ(shot.pixel(corner), before.pixel(corner));
    EXPECT_GT(countNear(shot, client, kEdge), 200);
}

TEST_F(ClockWindowGuiTest, RightClickAndTheKeyboardOpenThePopupMenu)
{
    const QRect window = startClock(colourSettings());
    ASSERT_EQ(visibleMenus(), 0);
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()), QString::number(window.center().y()),
        QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_TRUE(waitUntil([&] { return visibleMenus() == 1; }, 5000)) << "no menu after a right click";
    screenshot().save(QStringLiteral("popup-menu.png"));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntil([&] { return visibleMenus() == 0; }, 5000));

    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), clock.windowId()});
    xdotool({QStringLiteral("key"), QStringLiteral("shift+F10")});
    EXPECT_TRUE(waitUntil([&] { return visibleMenus() == 1; }, 5000)) << "no menu after Shift+F10";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
}

// The atoms of a window's _NET_WM_STATE, as xprop prints them.
QString windowState(const QString& id)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

TEST_F(ClockWindowGuiTest, AlwaysOnTopSwitchesInPlaceFromTheMenu)
{
    const QRect window = startClock(colourSettings());
    const auto above = [&] { return windowState(clock.windowId()).contains(QLatin1String("_NET_WM_STATE_ABOVE")); };
    EXPECT_FALSE(above());
    const auto chooseAlwaysOnTop = [&] {
        xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()),
            QString::number(window.center().y()), QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(waitUntil([&] { return visibleMenus() == 1; }, 5000));
        // Settings, then always on top.
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Return")});
        ASSERT_TRUE(waitUntil([&] { return visibleMenus() == 0; }, 5000));
    };
    chooseAlwaysOnTop();
    EXPECT_TRUE(waitUntil(above, 5000));
    EXPECT_TRUE(windowState(clock.windowId()).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_EQ(clock.waitForWindow(), window) << "the window moved or was made anew";
    const QImage shot = screenWhen([&](const QImage& s) { return changedOutsideCircle(before, s, window) == 0; });
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0) << "the round shape was lost";

    chooseAlwaysOnTop();
    EXPECT_TRUE(waitUntil([&] { return !above(); }, 5000));
    clock.terminate();
    ASSERT_EQ(clock.waitForExit(), 0);
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("\nTopMost=0\n")));
}

TEST_F(ClockWindowGuiTest, AStoredAlwaysOnTopHoldsFromTheStart)
{
    startClock(colourSettings(QStringLiteral("TopMost=-1\n")));
    const QString state = windowState(clock.windowId());
    EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_SKIP_PAGER"))) << state.toStdString();
}

// Presses the left button at from, moves the pointer by step ten times, one motion
// every 30 ms as a hand would, and lets go.
void drag(QPoint from, QPoint step)
{
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
        QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 10; ++i) {
        const QPoint to = from + step * i;
        xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        pause(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

TEST_F(ClockWindowGuiTest, DraggingTheBodyMovesTheWindowAndItsPlaceIsKept)
{
    const QRect window = startClock(colourSettings());
    drag(window.center() + QPoint(0, 30), QPoint(-20, -15));
    const QPoint expected = window.topLeft() - QPoint(200, 150);
    const QRect moved = clock.windowWhen([&](const QRect& w) { return w.topLeft() == expected; });
    EXPECT_EQ(moved.topLeft(), expected);
    EXPECT_EQ(moved.size(), window.size());

    clock.terminate();
    ASSERT_EQ(clock.waitForExit(), 0);
    clock.start();
    const auto restored = clock.waitForWindow();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, moved);
}

TEST_F(ClockWindowGuiTest, RectangularBorderResizesAndTheCaptionBarCloses)
{
    const QRect window = startClock(colourSettings(QStringLiteral("Round=0\n")));
    drag(window.bottomRight() - QPoint(1, 1), QPoint(10, 8));
    const auto grown = [&](const QRect& w) { return w.width() > window.width() + 50 && w.height() > window.height() + 40; };
    const QRect resized = clock.windowWhen(grown);
    EXPECT_EQ(resized.topLeft(), window.topLeft());
    ASSERT_TRUE(grown(resized)) << resized.width() << "x" << resized.height();

    // The face follows the new size, with the caption bar still in the top right corner.
    const QRect client = resized.adjusted(4, 4, -4, -4);
    const QRect bottomLeft(client.left(), client.bottom() - 5, 6, 6);
    const QRect captionBar(client.right() - 30, client.top(), 31, 26);
    const QImage shot = screenWhen([&](const QImage& s) {
        return countNear(s, bottomLeft, kBack) == 36 && countNear(s, captionBar, kBack) < 31 * 26 / 2;
    });
    EXPECT_EQ(countNear(shot, bottomLeft, kBack), 36);
    EXPECT_LT(countNear(shot, captionBar, kBack), 31 * 26 / 2);

    const QPoint close = client.topRight() + QPoint(-15, 13);
    xdotool({QStringLiteral("mousemove"), QString::number(close.x()), QString::number(close.y()), QStringLiteral("click"),
        QStringLiteral("1")});
    EXPECT_EQ(clock.waitForExit(), 0) << "the caption bar's close button did not close the clock";
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("\nWidth=%1\n").arg(resized.width())));
}

TEST_F(ClockWindowGuiTest, TerminationWritesTheSettings)
{
    const QRect window = startClock(QStringLiteral("[General]\nTimer1=5\nMyNote=kept\n"));
    doubleClick(window);
    ASSERT_TRUE(waitUntil([&] { return showsARectangle(before, screenshot(), window); }, 5000));
    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0);
    const QString written = clock.readSettings();
    EXPECT_TRUE(written.contains(QStringLiteral("\nRound=0\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\nTimer1=5\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\nMyNote=kept\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\nCaption=時間になりました\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("[Window]\nX="))) << written.toStdString();
}

TEST_F(ClockWindowGuiTest, ASecondCopyExitsAtOnceAndTouchesNothing)
{
    startClock(colourSettings());
    EXPECT_EQ(clock.runSecondCopy(5000), 0);
    EXPECT_EQ(clock.readSettings(), colourSettings());
    EXPECT_EQ(visibleWindows(clock), 1);
    EXPECT_TRUE(clock.running());
}

TEST_F(ClockWindowGuiTest, ACopyKilledOutrightDoesNotBlockTheNextStart)
{
    startClock(colourSettings());
    clock.kill();
    clock.waitForExit();
    EXPECT_EQ(clock.readSettings(), colourSettings()); // a forced end writes nothing
    clock.start();
    EXPECT_TRUE(clock.waitForWindow().has_value());
}

// What a desktop does under a running clock: resizes, compositors that come and go,
// screens of other densities, dialogs minimised by the window manager.
class DesktopChangesGuiTest : public ClockWindowGuiTest {
protected:
    // A background unlike the black of a window's unblended transparent pixels.
    void SetUp() override
    {
        QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#d8dee4")});
        ClockWindowGuiTest::SetUp();
    }

    // The screen's colour at the window's four corners is still the colour below.
    bool cornersShowWhatIsBelow(const QImage& shot, const QRect& window) const
    {
        for (const QPoint corner : {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()}) {
            const QPoint inside = corner + QPoint(corner.x() == window.left() ? 1 : -1, corner.y() == window.top() ? 1 : -1);
            if (shot.pixel(inside) != before.pixel(inside))
                return false;
        }
        return true;
    }

    // Edge-coloured pixels in the ring between the face disk and the circle.
    static int ringPixels(const QImage& shot, const QRect& window)
    {
        const QRect client = window.adjusted(4, 4, -4, -4);
        const int side = std::min(client.width(), client.height());
        const QPointF centre(client.left() + client.width() / 2.0, client.top() + client.height() / 2.0);
        int ring = 0;
        for (int y = window.top(); y <= window.bottom(); ++y) {
            for (int x = window.left(); x <= window.right(); ++x) {
                const double r = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                if (r > side * 0.47 + 1 && r < side / 2.0 - 1)
                    ring += isNear(shot.pixelColor(x, y), kEdge);
            }
        }
        return ring;
    }

    // The round clock as it should look on the screen now: its ring drawn, the
    // corners showing what is below, nothing outside the circle.
    bool showsTheRoundClock(const QImage& shot, const QRect& window) const
    {
        return ringPixels(shot, window) > 200 && cornersShowWhatIsBelow(shot, window)
            && changedOutsideCircle(before, shot, window) == 0;
    }

    // Whether the window is mapped and viewable now.
    static bool viewable(const QString& id)
    {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        info.waitForFinished(5000);
        return QString::fromLocal8Bit(info.readAllStandardOutput()).contains(QLatin1String("IsViewable"));
    }
};

TEST_F(DesktopChangesGuiTest, AResizedRoundClockIsCutToItsNewCircle)
{
    startClock(colourSettings());
    // Larger, then smaller than at first: the circle follows, whole and clickable.
    for (const int side : {400, 120}) {
        SCOPED_TRACE(std::to_string(side) + " pixels");
        xdotool({QStringLiteral("windowsize"), clock.windowId(), QString::number(side), QString::number(side)});
        const QRect window = clock.windowWhen([&](const QRect& w) { return w.width() == side; });
        ASSERT_EQ(window.width(), side);
        const QImage shot = screenWhen([&](const QImage& s) {
            return changedOutsideCircle(before, s, window) == 0 && ringPixels(s, window) > side * 2;
        });
        EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);
        EXPECT_GT(ringPixels(shot, window), side * 2) << "the ring is not where the new circle is";
        EXPECT_TRUE(menuOpensAt(window.center())) << "the clock takes no clicks";
    }
}

TEST_F(DesktopChangesGuiTest, TheRoundFormFollowsACompositorThatStartsAndStops)
{
    // What the screen shows without the clock, with and without a compositor (which
    // paints the background itself).
    const QImage withoutCompositor = before;
    Compositor compositor;
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not take over the screen";
    const QImage withCompositor = screenshot();
    const QRect window = startClock(colourSettings());

    // Compositing suspended: the clock must not turn into a black square.
    compositor.stop();
    before = withoutCompositor;
    QImage shot = screenWhen([&](const QImage& s) { return showsTheRoundClock(s, window); });
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("compositor-stopped.png"));
    EXPECT_TRUE(cornersShowWhatIsBelow(shot, window)) << "the corners show after the compositor stopped";
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);
    EXPECT_GT(ringPixels(shot, window), 200);
    EXPECT_TRUE(menuOpensAt(window.center()));

    // And back: transparent corners that take no input.
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not take over the screen again";
    before = withCompositor;
    shot = screenWhen([&](const QImage& s) { return showsTheRoundClock(s, window); });
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("compositor-restarted.png"));
    EXPECT_TRUE(cornersShowWhatIsBelow(shot, window));
    expectTheCornerToTakeNoInput(window);
}

TEST_F(DesktopChangesGuiTest, ACompositorThatDoesNotBlendAlphaShowsNoCorners)
{
    Compositor compositor({QStringLiteral("-a")});
    ASSERT_TRUE(compositor.start()) << "xcompmgr did not take over the screen";
    before = screenshot();
    const QRect window = startClock(colourSettings());
    const QImage shot = screenWhen([&](const QImage& s) { return showsTheRoundClock(s, window); });
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("compositor-without-alpha.png"));
    EXPECT_TRUE(cornersShowWhatIsBelow(shot, window));
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);
}

TEST_F(DesktopChangesGuiTest, AtDoubleDensityTheShapeHasSinglePixelSteps)
{
    const QRect window = startClock(colourSettings(), {QStringLiteral("QT_SCALE_FACTOR=2")});
    const QImage shot = screenshot();
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("round-face-scale-2.png"));
    // The left end of the shape on each screen row. A shape computed in logical
    // pixels changes only every second row; one in device pixels changes between
    // the rows of a pair as well.
    const auto leftEnd = [&](int y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            if (shot.pixel(x, y) != before.pixel(x, y))
                return x;
        }
        return window.right() + 1;
    };
    int changesWithinPairs = 0;
    for (int y = window.top(); y + 1 <= window.bottom(); y += 2)
        changesWithinPairs += leftEnd(y) != leftEnd(y + 1);
    EXPECT_GT(changesWithinPairs, 10);
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);
}

TEST_F(DesktopChangesGuiTest, AtDoubleScaleTheClockStartsWhollyOnTheScreen)
{
    // Rectangular, so that all of the window shows (the round clock's corners may stand off).
    const QRect window = startClock(QStringLiteral("[General]\nRound=0\n"), {QStringLiteral("QT_SCALE_FACTOR=2")});
    const QRect screen = before.rect();
    EXPECT_TRUE(screen.contains(window)) << window.x() << "," << window.y() << " " << window.width() << "x"
                                         << window.height() << " on " << screen.width() << "x" << screen.height();
}

TEST_F(DesktopChangesGuiTest, AMinimisedSettingsDialogComesBackWithTheClock)
{
    const QRect window = startClock(colourSettings());
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()), QString::number(window.center().y()),
        QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(waitUntil([&] { return visibleMenus() == 1; }, 5000));
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Down"),
        QStringLiteral("Return")});
    QString dialog;
    ASSERT_TRUE(waitUntil([&] {
        dialog = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^設定$")});
        return !dialog.isEmpty();
    }, 5000)) << "no settings dialog";
    dialog = dialog.section(QLatin1Char('\n'), 0, 0);

    // The window manager minimises the dialog and, with it, the clock it belongs to;
    // the clock comes back by itself.
    UnmapWatch dialogUnmaps(dialog);
    xdotool({QStringLiteral("windowminimize"), dialog});
    ASSERT_TRUE(waitUntil([&] { return dialogUnmaps.count() > 0; }, 5000))
        << "the window manager did not minimise the dialog";
    ASSERT_TRUE(waitUntil([&] { return viewable(clock.windowId()); }, 5000)) << "the clock stayed minimised";
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()), QString::number(window.center().y()),
        QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitUntil([&] { return viewable(dialog) && viewable(clock.windowId()); }, 5000))
        << "the dialog or the clock stayed minimised";
    EXPECT_TRUE(waitUntil([&] { return xdotool({QStringLiteral("getactivewindow")}).toULongLong() == dialog.toULongLong(); }, 5000))
        << "the click on the clock did not bring the dialog to the front";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntil([&] { return !viewable(dialog); }, 5000));
}

TEST_F(DesktopChangesGuiTest, TheAlarmCannotBeMinimised)
{
    // Twenty times as fast: the one-minute countdown runs out after three seconds.
    const QRect window = startClock(colourSettings(QStringLiteral("Timer1=1\n")),
        fakeTimeEnvironment(QStringLiteral("+0 x20"), FakeClocks::WallAndMonotonic));
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()), QString::number(window.center().y()),
        QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(waitUntil([&] { return visibleMenus() == 1; }, 5000));
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Down"),
        QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 20'000)) << "no alarm";
    QStringList windows = visibleWindowIds(clock);
    windows.removeAll(clock.windowId());
    ASSERT_EQ(windows.size(), 1);
    const QString alarm = windows.front();
    UnmapWatch unmaps(alarm);
    xdotool({QStringLiteral("windowminimize"), alarm});
    ASSERT_TRUE(waitUntil([&] { return unmaps.count() > 0; }, 5000)) << "the window manager did not minimise the alarm";
    EXPECT_TRUE(waitUntil([&] { return viewable(alarm); }, 5000)) << "the alarm stayed minimised";
    // The clock still waits for it: a right click opens no menu.
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()), QString::number(window.center().y()),
        QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_FALSE(waitUntil([&] { return visibleWindows(clock) > 2; }, 1000))
        << "the clock took input with the alarm open";
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), alarm});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "OK did not close the alarm";
}

} // namespace
} // namespace maruclock::test
