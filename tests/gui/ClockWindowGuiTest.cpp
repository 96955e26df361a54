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

    void doubleClick(const QRect& window) { doubleClickAt(window.center() + QPoint(0, window.height() / 5)); }

    void doubleClickAt(QPoint at)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
            QStringLiteral("1")});
        pause(500);
    }

    // Besides the clock window itself.
    int visibleMenus() { return visibleWindows(clock) - 1; }

    QImage before;
    ClockProcess clock;
};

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
    doubleClickAt(window.topLeft() + QPoint(3, 3));
    EXPECT_EQ(changedOutsideCircle(before, screenshot(), window), 0) << "the corner took the double-click";
}

TEST_F(ClockWindowGuiTest, UnderACompositorTheEdgeIsAntialiasedAndTheCornersTakeNoInput)
{
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted());
    pause(1000);
    before = screenshot();
    const QRect window = startClock(colourSettings());
    const QImage shot = screenshot();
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

    doubleClickAt(window.topLeft() + QPoint(3, 3));
    EXPECT_EQ(changedOutsideCircle(before, screenshot(), window), 0) << "the corner took the double-click";
    doubleClick(window);
    EXPECT_GT(changedOutsideCircle(before, screenshot(), window), 1000) << "no rectangle after a double-click inside";
    compositor.kill();
    compositor.waitForFinished();
}

TEST_F(ClockWindowGuiTest, DoubleClickSwitchesToARectangleWithCaptionBarAndBack)
{
    const QRect window = startClock(colourSettings());
    doubleClick(window);
    QImage shot = screenshot();
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("rectangular-face.png"));
    const QRect client = window.adjusted(4, 4, -4, -4);
    // The corners of the client area now show the face's background; the caption
    // bar sits in the top right corner (design 465 x 390 twips: 31 x 26 pixels).
    const QRect bottomLeft(client.left(), client.bottom() - 5, 6, 6);
    EXPECT_EQ(countNear(shot, bottomLeft, kBack), 36);
    const QRect captionBar(client.right() - 30, client.top(), 31, 26);
    EXPECT_LT(countNear(shot, captionBar, kBack), 31 * 26 / 2) << "no caption bar";
    EXPECT_EQ(countNear(shot, client, kEdge), 0) << "an edge ring in rectangular mode";

    doubleClick(window);
    shot = screenshot();
    EXPECT_EQ(shot.pixel(window.topLeft() + QPoint(2, 2)), before.pixel(window.topLeft() + QPoint(2, 2)));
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
    EXPECT_FALSE(windowState(clock.windowId()).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    const auto chooseAlwaysOnTop = [&] {
        xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()),
            QString::number(window.center().y()), QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(waitUntil([&] { return visibleMenus() == 1; }, 5000));
        // Settings, then always on top.
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Return")});
        pause(500);
    };
    chooseAlwaysOnTop();
    EXPECT_TRUE(windowState(clock.windowId()).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    EXPECT_TRUE(windowState(clock.windowId()).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_EQ(clock.waitForWindow(), window) << "the window moved or was made anew";
    EXPECT_EQ(changedOutsideCircle(before, screenshot(), window), 0) << "the round shape was lost";

    chooseAlwaysOnTop();
    EXPECT_FALSE(windowState(clock.windowId()).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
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

TEST_F(ClockWindowGuiTest, DraggingTheBodyMovesTheWindowAndItsPlaceIsKept)
{
    const QRect window = startClock(colourSettings());
    const QPoint grab = window.center() + QPoint(0, 30);
    xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y()),
        QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        xdotool({QStringLiteral("mousemove"), QString::number(grab.x() - 20 * step), QString::number(grab.y() - 15 * step)});
        pause(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    pause(500);
    const auto moved = clock.waitForWindow();
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->topLeft(), window.topLeft() - QPoint(200, 150));
    EXPECT_EQ(moved->size(), window.size());

    clock.terminate();
    ASSERT_EQ(clock.waitForExit(), 0);
    clock.start();
    const auto restored = clock.waitForWindow();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, *moved);
}

TEST_F(ClockWindowGuiTest, RectangularBorderResizesAndTheCaptionBarCloses)
{
    const QRect window = startClock(colourSettings(QStringLiteral("Round=0\n")));
    const QPoint corner = window.bottomRight() - QPoint(1, 1);
    xdotool({QStringLiteral("mousemove"), QString::number(corner.x()), QString::number(corner.y()),
        QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        xdotool({QStringLiteral("mousemove"), QString::number(corner.x() + 10 * step), QString::number(corner.y() + 8 * step)});
        pause(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    pause(700);
    const auto resized = clock.waitForWindow();
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(resized->topLeft(), window.topLeft());
    EXPECT_GT(resized->width(), window.width() + 50);
    EXPECT_GT(resized->height(), window.height() + 40);

    // The face follows the new size, with the caption bar still in the top right corner.
    const QImage shot = screenshot();
    const QRect client = resized->adjusted(4, 4, -4, -4);
    EXPECT_EQ(countNear(shot, QRect(client.left(), client.bottom() - 5, 6, 6), kBack), 36);
    const QPoint close = client.topRight() + QPoint(-15, 13);
    EXPECT_LT(countNear(shot, QRect(client.right() - 30, client.top(), 31, 26), kBack), 31 * 26 / 2);

    xdotool({QStringLiteral("mousemove"), QString::number(close.x()), QString::number(close.y()), QStringLiteral("click"),
        QStringLiteral("1")});
    EXPECT_EQ(clock.waitForExit(), 0) << "the caption bar's close button did not close the clock";
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("\nWidth=%1\n").arg(resized->width())));
}

TEST_F(ClockWindowGuiTest, TerminationWritesTheSettings)
{
    const QRect window = startClock(QStringLiteral("[General]\nTimer1=5\nMyNote=kept\n"));
    doubleClick(window);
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

    bool menuOpensAt(QPoint at)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("3")});
        const bool opened = waitUntil([&] { return visibleMenus() == 1; }, 3000);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        waitUntil([&] { return visibleMenus() == 0; }, 3000);
        return opened;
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
        ASSERT_TRUE(waitUntil([&] { return clock.waitForWindow().value_or(QRect()).width() == side; }, 5000));
        pause(500);
        const QRect window = *clock.waitForWindow();
        const QImage shot = screenshot();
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
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted());
    pause(1000);
    const QImage withCompositor = screenshot();
    const QRect window = startClock(colourSettings());

    // Compositing suspended: the clock must not turn into a black square.
    compositor.kill();
    compositor.waitForFinished();
    pause(1000);
    before = withoutCompositor;
    QImage shot = screenshot();
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("compositor-stopped.png"));
    EXPECT_TRUE(cornersShowWhatIsBelow(shot, window)) << "the corners show after the compositor stopped";
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);
    EXPECT_GT(ringPixels(shot, window), 200);
    EXPECT_TRUE(menuOpensAt(window.center()));

    // And back: transparent corners that take no input.
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted());
    pause(1000);
    before = withCompositor;
    shot = screenshot();
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("compositor-restarted.png"));
    EXPECT_TRUE(cornersShowWhatIsBelow(shot, window));
    doubleClickAt(window.topLeft() + QPoint(3, 3));
    EXPECT_EQ(changedOutsideCircle(before, screenshot(), window), 0) << "the corner took the double-click";
    compositor.kill();
    compositor.waitForFinished();
}

TEST_F(DesktopChangesGuiTest, ACompositorThatDoesNotBlendAlphaShowsNoCorners)
{
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {QStringLiteral("-a")});
    ASSERT_TRUE(compositor.waitForStarted());
    pause(1000);
    before = screenshot();
    const QRect window = startClock(colourSettings());
    const QImage shot = screenshot();
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("compositor-without-alpha.png"));
    EXPECT_TRUE(cornersShowWhatIsBelow(shot, window));
    EXPECT_EQ(changedOutsideCircle(before, shot, window), 0);
    compositor.kill();
    compositor.waitForFinished();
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

    // The window manager minimises the dialog and, with it, the clock it belongs to.
    xdotool({QStringLiteral("windowminimize"), dialog});
    pause(1000);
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
    QString alarm;
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
        QString::number(clock.processId()), QString()});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (id.toULongLong() != clock.windowId().toULongLong())
            alarm = id;
    }
    xdotool({QStringLiteral("windowminimize"), alarm});
    pause(1000);
    EXPECT_TRUE(viewable(alarm)) << "the alarm stayed minimised";
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), alarm});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "OK did not close the alarm";
}

} // namespace
} // namespace maruclock::test
