// The real program on the desktops its users run (scripts/with-xvfb --wm NAME or
// --wayland NAME, one server each): what a window manager or compositor adds that a
// bare server lacks. CMakeLists.txt says which cases run on which desktop.
#include "DesktopDriver.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QProcess>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace maruclock::test {
namespace {

// Colours far apart from each other and from every desktop's background: 0x00BBGGRR.
const QColor kBack(255, 255, 200);
const QColor kEdge(0, 0, 255);

QString settingsAt(bool round, const QString& window = QStringLiteral("X=400\nY=300\nWidth=220\nHeight=220\n"))
{
    return QStringLiteral("[General]\nRound=%1\nBackColor=%2\nEdgeColor=%3\n[Window]\n")
               .arg(round ? -1 : 0)
               .arg(kBack.red() | (kBack.green() << 8) | (kBack.blue() << 16))
               .arg(kEdge.red() | (kEdge.green() << 8) | (kEdge.blue() << 16))
        + window;
}

QString xprop(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
        ASSERT_FALSE(desktop().isEmpty()) << "run under scripts/with-xvfb --wm NAME or --wayland NAME";
        // What the screen shows without the clock, once the desktop has drawn itself
        // (weston's shell paints its patterned background and its panel some frames
        // after the compositor is up: until then its picture is black).
        QImage previous;
        waitUntil([&] {
            previous = before;
            before = desktopScreenshot();
            return !before.isNull() && before == previous && !(onWeston() && oneColour(before));
        }, 10'000);
        ASSERT_FALSE(before.isNull()) << "no picture of the screen";
    }

    // The clock's outer rectangle on the screen.
    QRect startClock(const QString& settings, const QStringList& environment = {})
    {
        const auto window = clock.launch(settings, environment);
        EXPECT_TRUE(window.has_value()) << "the clock window did not appear";
        return onScreen(window.value_or(QRect()));
    }

    // The clock's outer rectangle once it is where the window manager put it.
    QRect clockWindow() { return onScreen(clock.waitForWindow().value_or(QRect())); }

    // A double-click on the face, below its centre; where XTEST input reaches no
    // window, the clicks go to the window itself.
    void doubleClickOnTheFace(const QRect& window)
    {
        const QPoint at = window.center() + QPoint(0, window.height() / 5);
        if (!xtestReachesWindows()) {
            xdotool({QStringLiteral("click"), QStringLiteral("--window"), clock.windowId(), QStringLiteral("--repeat"),
                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        } else {
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                QStringLiteral("1")});
        }
    }

    // The inside corner pixels of the client area show the face's background colour.
    static bool cornersShowTheFace(const QImage& shot, const QRect& window)
    {
        const QRect client = window.adjusted(4, 4, -4, -4);
        return countNear(shot, QRect(client.left(), client.bottom() - 5, 6, 6), kBack) == 36
            && countNear(shot, QRect(client.left(), client.top(), 6, 6), kBack) == 36;
    }

    // The window's corners show what the screen showed there before the clock came.
    bool cornersShowWhatIsBelow(const QImage& shot, const QRect& window) const
    {
        return cornersShowTheSame(shot, before, window);
    }

    static bool cornersShowTheSame(const QImage& shot, const QImage& earlier, const QRect& window)
    {
        for (const QPoint inside : cornerPixels(window)) {
            if (!isNear(shot.pixelColor(inside), earlier.pixelColor(inside)))
                return false;
        }
        return true;
    }

    // The pixels two inside each corner of the window.
    static std::vector<QPoint> cornerPixels(const QRect& window)
    {
        std::vector<QPoint> pixels;
        for (const QPoint corner : {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()})
            pixels.push_back(corner + QPoint(corner.x() == window.left() ? 2 : -2, corner.y() == window.top() ? 2 : -2));
        return pixels;
    }

    // For a failure's message: what the corners show against what lay below them.
    std::string cornersAgainstBelow(const QImage& shot, const QRect& window) const
    {
        std::string text = "corners now / before:";
        for (const QPoint inside : cornerPixels(window)) {
            text += ' ' + shot.pixelColor(inside).name().toStdString() + '/' + before.pixelColor(inside).name().toStdString();
        }
        return text;
    }

    // The program's mapped windows of _NET_WM_WINDOW_TYPE_DIALOG.
    QStringList dialogs() const
    {
        QStringList found;
        const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(clock.processId()), QString()});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (xprop({QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")}).contains(QLatin1String("DIALOG")))
                found << id;
        }
        return found;
    }

    // Starts a one-minute countdown; the alarm's window once it is mapped, empty when
    // none came.
    QString countdownToTheAlarm()
    {
        const QStringList shown = visibleWindowIds(clock);
        EXPECT_EQ(clock.runCopy({QStringLiteral("--countdown"), QStringLiteral("1")}).status, 0);
        QString alarm;
        waitUntil([&] {
            for (const QString& id : visibleWindowIds(clock)) {
                if (!shown.contains(id))
                    alarm = id;
            }
            return !alarm.isEmpty();
        }, 20'000);
        return alarm;
    }

    bool alarmOpen(const QString& alarm) const { return visibleWindowIds(clock).contains(alarm); }

    // Where the alarm's OK button is on the screen.
    static QPoint okButtonOf(const QRect& alarm)
    {
        return {alarm.center().x(), alarm.top() + alarm.height() * 61 / 100};
    }

    // The screen shows the alarm all over its rectangle, where it showed something
    // else (the typing window) before.
    static bool showsTheAlarm(const QImage& shot, const QImage& earlier, const QRect& alarm)
    {
        const QRect inside = alarm.adjusted(2, 2, -2, -2);
        int changed = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                changed += !isNear(shot.pixelColor(x, y), earlier.pixelColor(x, y), 8);
        }
        return changed >= inside.width() * inside.height() * 9 / 10;
    }

    // Whether the screen shows a window's own picture, wherever the compositor put it:
    // weston places a new X11 window where it chooses, not always where it asked.
    static bool showsItsPicture(const QImage& shot, const QImage& window)
    {
        if (window.width() < 8 || window.height() < 8)
            return false;
        const QImage picture = window.copy(window.rect().adjusted(2, 2, -2, -2)).convertToFormat(QImage::Format_RGB32);
        // The pixels that stand out of the window's background (text, frames), some
        // spread over the picture, are matched first: they rule out most places at once.
        const QColor ground(picture.pixel(0, 0));
        std::vector<QPoint> marks;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (!isNear(QColor(picture.pixel(x, y)), ground, 64))
                    marks.emplace_back(x, y);
            }
        }
        const std::size_t step = std::max<std::size_t>(1, marks.size() / 32);
        const auto matchesAt = [&](const QPoint& at, const QPoint& p) {
            return isNear(QColor(shot.pixel(at + p)), QColor(picture.pixel(p)), 8);
        };
        for (int y = 0; y + picture.height() <= shot.height(); ++y) {
            for (int x = 0; x + picture.width() <= shot.width(); ++x) {
                const QPoint at(x, y);
                bool candidate = true;
                for (std::size_t i = 0; i < marks.size() && candidate; i += step)
                    candidate = matchesAt(at, marks[i]);
                if (!candidate)
                    continue;
                int same = 0;
                for (int py = 0; py < picture.height(); ++py) {
                    for (int px = 0; px < picture.width(); ++px)
                        same += matchesAt(at, QPoint(px, py));
                }
                if (same >= picture.width() * picture.height() * 9 / 10)
                    return true;
            }
        }
        return false;
    }

    // A round clock clear of the alarm, which opens centred on the screen, and of the
    // typing window.
    static QString settingsBesideTheAlarm()
    {
        return settingsAt(true, QStringLiteral("X=100\nY=300\nWidth=220\nHeight=220\n"));
    }

    // Twenty times as fast: a one-minute countdown runs out after three seconds.
    const QStringList fastTime = fakeTimeEnvironment(QStringLiteral("+0 x20"), FakeClocks::WallAndMonotonic);

    QImage before;
    ClockProcess clock;
};

// The smallest rectangle holding every pixel of image near colour.
QRect boundsOf(const QImage& image, QColor colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isNear(image.pixelColor(x, y), colour, 8))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// --- mode switches under compositors -------------------------------------------------

// mutter kept a window whose shape was taken away cut to its old circle: a disc
// without ring or caption bar.
TEST_F(DesktopTest, RoundToRectangularShowsTheWholeRectangleAtOnce)
{
    const QRect window = startClock(settingsAt(true));
    doubleClickOnTheFace(window);
    QImage shot;
    const bool whole = waitUntil([&] {
        shot = desktopScreenshot();
        return cornersShowTheFace(shot, window);
    }, 5000);
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("round-to-rectangular-%1.png").arg(desktop()));
    EXPECT_TRUE(whole) << "the rectangle's corners do not show on " << desktop().toStdString();
    const QRect client = window.adjusted(4, 4, -4, -4);
    EXPECT_LT(countNear(shot, QRect(client.right() - 30, client.top(), 31, 26), kBack), 31 * 26 / 2) << "no caption bar";
}

// Weston and sway show a window's pixels and ignore its shape: what the rectangle
// had painted in the corners stayed there.
TEST_F(DesktopTest, RectangularToRoundLeavesTheCornersTransparent)
{
    const QRect window = startClock(settingsAt(false));
    ASSERT_TRUE(waitUntil([&] { return cornersShowTheFace(desktopScreenshot(), window); }, 5000));
    doubleClickOnTheFace(window);
    QImage shot;
    const bool cleared = waitUntil([&] {
        shot = desktopScreenshot();
        return cornersShowWhatIsBelow(shot, window);
    }, 5000);
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("rectangular-to-round-%1.png").arg(desktop()));
    EXPECT_TRUE(cleared) << "the rectangle stays in the corners on " << desktop().toStdString() << "; "
                         << cornersAgainstBelow(shot, window);
    EXPECT_GT(countNear(shot, window, kEdge), 200) << "no edge ring";
}

// xfwm4's compositor kept taking the window's input within the size it had when its
// shape was taken away.
TEST_F(DesktopTest, AfterTheSwitchToRectangularAnEnlargedClockTakesClicksEverywhere)
{
    const QRect window = startClock(settingsAt(true));
    doubleClickOnTheFace(window);
    ASSERT_TRUE(waitUntil([&] { return cornersShowTheFace(desktopScreenshot(), window); }, 5000));
    xdotool({QStringLiteral("windowsize"), clock.windowId(), QStringLiteral("400"), QStringLiteral("400")});
    ASSERT_TRUE(waitUntil([&] { return clockWindow().width() == 400; }, 5000));
    const QPoint enlarged = clockWindow().topLeft() + QPoint(350, 350);
    xdotool({QStringLiteral("mousemove"), QString::number(enlarged.x()), QString::number(enlarged.y()),
        QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 3000)) << "no menu from the enlarged part";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
}

// --- the keyboard ---------------------------------------------------------------------

// A plain second start brings the clock to the front with a real timestamp (metacity
// and mutter called a request of time 0 buggy); a countdown started so takes nothing.
TEST_F(DesktopTest, OnlyAPlainSecondStartActivatesTheClockAndWithARealTimestamp)
{
    startClock(settingsAt(true));
    TypingWindow typing;
    typing.activate();
    ASSERT_EQ(activeWindow(), typing.windowId());

    EXPECT_EQ(clock.runCopy({QStringLiteral("--countdown"), QStringLiteral("5")}).status, 0);
    EXPECT_FALSE(waitUntil([&] { return activeWindow() != typing.windowId(); }, 1500)) << "a countdown took the keyboard";

    WindowManagerRequests requests;
    EXPECT_EQ(clock.runSecondCopy(10'000), 0);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000)) << "not brought to the front";
    const auto activations = requests.of("_NET_ACTIVE_WINDOW", 3000);
    int ofTheClock = 0;
    for (const auto& request : activations) {
        if (QString::number(request.window) != clock.windowId())
            continue;
        ++ofTheClock;
        EXPECT_NE(request.data[1], 0u) << "an activation without a timestamp";
    }
    EXPECT_GT(ofTheClock, 0) << "no activation request";
}

// The clock restores itself when a window manager minimises it (nothing else would
// bring it back), and leaves the keyboard with the application in use.
TEST_F(DesktopTest, AClockRestoredFromMinimisedLeavesTheKeyboardWhereItIs)
{
    startClock(settingsAt(true));
    TypingWindow typing;
    typing.activate();
    ASSERT_EQ(activeWindow(), typing.windowId());
    MapEvents mapping(clock.windowId());
    xdotool({QStringLiteral("windowminimize"), clock.windowId()});
    ASSERT_EQ(mapping.unmaps(1, 3000), 1) << "not minimised";
    EXPECT_EQ(mapping.maps(1, 5000), 1) << "not restored";
    EXPECT_FALSE(waitUntil([&] { return activeWindow() != typing.windowId(); }, 1500))
        << "the restored clock took the keyboard";
}

// --- the alarm ---------------------------------------------------------------------------

// The alarm opened on the clock's workspace, where nobody saw it beep, and took the
// keyboard: "ls" and Enter typed in a terminal confirmed it unseen, and the keyboard
// went to the clock.
TEST_F(DesktopTest, TheAlarmShowsOnTheWorkspaceInViewAndTypingNeverConfirmsIt)
{
    startClock(settingsBesideTheAlarm(), fastTime);
    TypingWindow typing;
    moveToAnotherWorkspace(typing.windowId());
    typing.activate();
    ASSERT_EQ(activeWindow(), typing.windowId());
    const QImage beforeTheAlarm = desktopScreenshot();

    const QString alarm = countdownToTheAlarm();
    ASSERT_FALSE(alarm.isEmpty()) << "no alarm on the workspace in view";
    const QRect box = onScreen(geometryOf(alarm));
    QImage shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = desktopScreenshot();
        return showsTheAlarm(shot, beforeTheAlarm, box);
    }, 5000)) << "the alarm is not in front of the application in use";
    shot.save(QStringLiteral("alarm-on-another-workspace-%1.png").arg(desktop()));
    EXPECT_TRUE(stackedAbove(alarm, typing.windowId())) << "the alarm is stacked below the application in use";
    EXPECT_EQ(activeWindow(), typing.windowId()) << "the alarm took the keyboard";

    const int keys = typing.keysReceived();
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("ls")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return typing.keysReceived() >= keys + 3; }, 5000)) << "the typing went elsewhere";
    EXPECT_TRUE(alarmOpen(alarm)) << "the typing confirmed the alarm";
    EXPECT_EQ(activeWindow(), typing.windowId());

    const QPoint ok = okButtonOf(box);
    xdotool({QStringLiteral("mousemove"), QString::number(ok.x()), QString::number(ok.y()), QStringLiteral("click"),
        QStringLiteral("1")});
    EXPECT_TRUE(waitUntil([&] { return !alarmOpen(alarm); }, 5000)) << "a click on OK did not confirm the alarm";
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == typing.windowId(); }, 5000))
        << "the keyboard did not go back to the application in use";
}

// While the alarm is open the clock takes no input, and a click on it brings the
// alarm to the front with the keyboard; after Enter the keyboard goes back to the
// clock, which had it. A plain second start brings the alarm to the front with the
// keyboard as well, and after Enter the keyboard goes back to the application in use.
TEST_F(DesktopTest, OnlyTheUserConfirmsTheAlarmAndTheClockWaitsForIt)
{
    const QRect window = startClock(settingsBesideTheAlarm(), fastTime);
    TypingWindow typing;
    typing.activate();
    QString alarm = countdownToTheAlarm();
    ASSERT_FALSE(alarm.isEmpty()) << "no alarm";

    const QImage beforeClicks = desktopScreenshot();
    doubleClickOnTheFace(window);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == alarm; }, 5000))
        << "a click on the clock did not bring the alarm to the front";
    const QPoint face = window.center() + QPoint(0, window.height() / 5);
    xdotool({QStringLiteral("mousemove"), QString::number(face.x()), QString::number(face.y()), QStringLiteral("click"),
        QStringLiteral("3")});
    EXPECT_FALSE(waitUntil([&] { return visibleWindows(clock) > 2; }, 1000)) << "the clock opened its menu";
    const QImage shot = desktopScreenshot();
    shot.save(QStringLiteral("alarm-over-clicked-clock-%1.png").arg(desktop()));
    EXPECT_TRUE(cornersShowTheSame(shot, beforeClicks, window)) << "the double-click turned the clock rectangular";
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return !alarmOpen(alarm); }, 5000)) << "Enter did not confirm the alarm";
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000))
        << "the keyboard did not go back to the clock but to " << activeWindow().toStdString() << " (the typing window "
        << typing.windowId().toStdString() << ")";

    typing.activate();
    alarm = countdownToTheAlarm();
    ASSERT_FALSE(alarm.isEmpty()) << "no second alarm";
    EXPECT_EQ(activeWindow(), typing.windowId()) << "the alarm took the keyboard";
    EXPECT_EQ(clock.runSecondCopy(10'000), 0);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == alarm; }, 5000))
        << "a plain start did not bring the alarm to the front";
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return !alarmOpen(alarm); }, 5000)) << "Enter did not confirm the alarm";
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == typing.windowId(); }, 5000))
        << "the keyboard did not go back to the application in use";
}

// --- tiling ---------------------------------------------------------------------------

// i3 tiled the clock (a full-screen tile alone on a workspace), so drag did nothing,
// and saved the tile as its place and size.
TEST_F(DesktopTest, UnderATilingWindowManagerTheClockFloatsWhereItWasAndStaysDraggable)
{
    const QRect stored(300, 200, 220, 220);
    startClock(settingsAt(true, QStringLiteral("X=300\nY=200\nWidth=220\nHeight=220\n")));
    EXPECT_TRUE(waitUntil([&] { return clockWindow() == stored; }, 5000))
        << "shown at " << clockWindow().x() << "," << clockWindow().y() << " " << clockWindow().width() << "x"
        << clockWindow().height();

    const QPoint press = stored.center() + QPoint(0, 40);
    xdotool({QStringLiteral("mousemove"), QString::number(press.x()), QString::number(press.y()), QStringLiteral("mousedown"),
        QStringLiteral("1")});
    for (int step = 1; step <= 5; ++step) {
        xdotool({QStringLiteral("mousemove"), QString::number(press.x() + 20 * step), QString::number(press.y() + 12 * step)});
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QRect dragged = stored.translated(100, 60);
    EXPECT_TRUE(waitUntil([&] { return clockWindow() == dragged; }, 5000)) << "the drag did not move it";

    EXPECT_EQ(clock.runCopy({QStringLiteral("--quit")}).status, 0);
    ASSERT_TRUE(clock.waitForExit().has_value());
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("[Window]\nX=400\nY=260\nWidth=220\nHeight=220\n")))
        << clock.readSettings().toStdString();
}

// --- dialogs --------------------------------------------------------------------------

// With two monitors both dialogs opened centred on the primary one, not on the clock's.
TEST_F(DesktopTest, TheSettingsDialogOpensCentredOnTheClocksMonitor)
{
    const auto xrandr = [](const QStringList& arguments) {
        return QProcess::execute(QStringLiteral("xrandr"), arguments) == 0;
    };
    // Two monitors side by side, the left one primary (the first).
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("640/169x1024/270+0+0"),
        QStringLiteral("none")}));
    ASSERT_TRUE(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"), QStringLiteral("640/169x1024/270+640+0"),
        QStringLiteral("none")}));
    startClock(settingsAt(true, QStringLiteral("X=900\nY=300\nWidth=200\nHeight=200\n")));
    EXPECT_EQ(clock.runCopy({QStringLiteral("--settings")}).status, 0);
    QStringList opened;
    ASSERT_TRUE(waitUntil([&] { return !(opened = dialogs()).isEmpty(); }, 5000)) << "no settings dialog";
    const QRect dialog = geometryOf(opened.first());
    EXPECT_NEAR(dialog.center().x(), 960, 8) << "not centred on the clock's (right) monitor";
    EXPECT_NEAR(dialog.center().y(), 512, 40);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")});
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("left")});
}

// --- a Wayland compositor through Xwayland ------------------------------------------------

// Start, the round shape after a switch, the settings dialog from the command line,
// the alarm beside it, and quit, under a compositor that ignores the shape and takes
// no XTEST input.
TEST_F(DesktopTest, StartsSwitchesToRoundOpensTheSettingsAndTheAlarmAndQuits)
{
    startClock(settingsAt(false), fastTime);
    // Found by its face's colour: now and then weston shows a new X11 window at a
    // place of its own choosing rather than the one the window asked for.
    QImage shot;
    QRect window;
    const bool shown = waitUntil([&] {
        shot = desktopScreenshot();
        window = boundsOf(shot, kBack).adjusted(-4, -4, 4, 4);
        return window.width() == 220 && window.height() == 220 && cornersShowTheFace(shot, window);
    }, 5000);
    shot.save(QStringLiteral("start-%1.png").arg(desktop()));
    ASSERT_TRUE(shown) << "no clock shown";
    doubleClickOnTheFace(window);
    EXPECT_TRUE(waitUntil([&] {
        shot = desktopScreenshot();
        return cornersShowWhatIsBelow(shot, window);
    }, 5000)) << "the rectangle stays in the corners; " << cornersAgainstBelow(shot, window);
    shot.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("round-%1.png").arg(desktop()));

    EXPECT_EQ(clock.runCopy({QStringLiteral("--settings")}).status, 0);
    EXPECT_TRUE(waitUntil([&] { return dialogs().size() == 1; }, 5000)) << "no settings dialog";
    desktopScreenshot().save(QStringLiteral("settings-%1.png").arg(desktop()));

    const QString alarm = countdownToTheAlarm();
    ASSERT_FALSE(alarm.isEmpty()) << "no alarm";
    EXPECT_TRUE(waitUntil([&] {
        shot = desktopScreenshot();
        return showsItsPicture(shot, windowContents(alarm));
    }, 5000)) << "the alarm is not on the screen";
    shot.save(QStringLiteral("alarm-%1.png").arg(desktop()));

    EXPECT_EQ(clock.runCopy({QStringLiteral("--quit")}).status, 0);
    EXPECT_EQ(clock.waitForExit(), 0);
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("\nRound=-1\n"))) << clock.readSettings().toStdString();
}

} // namespace
} // namespace maruclock::test
