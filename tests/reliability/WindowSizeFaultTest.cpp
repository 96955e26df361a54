// Window sizes a desktop or a script asks for: far larger than any screen, and the
// smallest the window allows.
#include "FaultFixture.h"

#include <QFile>

namespace maruclock::test {
namespace {

// Pixels within area that differ between two screenshots.
int changedPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    }
    return changed;
}

class HugeWindowTest : public ClockFaultTest {};

TEST_F(HugeWindowTest, StaysWithinTheDesktopAndItsMemoryWithIt)
{
    PrivateXServer bare; // 800x600, no window manager
    ASSERT_FALSE(bare.display().isEmpty());
    struct Case {
        const char* what;
        QString display; // empty: the test's own, 1024x768 with openbox
        QSize desktop;
    };
    const Case cases[] = {
        {"with_window_manager", {}, {1024, 768}},
        {"without_window_manager", bare.display(), {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<DisplayOverride> onDisplay;
        if (!c.display.isEmpty())
            onDisplay.emplace(c.display);
        QFile::remove(clock.settingsPath()); // a window of the default size
        ASSERT_TRUE(startClock()) << noWindow();
        const QRect normal = window;
        const std::optional<long> before = peakResidentKiB(clock.processId());

        xdotool({QStringLiteral("windowsize"), clock.windowId(), QStringLiteral("20000"), QStringLiteral("20000")});
        const QRect resized = clock.windowWhen([&](const QRect& w) { return w.width() > normal.width(); });
        const std::optional<long> afterResize = peakResidentKiB(clock.processId());
        EXPECT_GT(resized.width(), normal.width()) << "the window did not grow";
        EXPECT_LE(resized.width(), c.desktop.width());
        EXPECT_LE(resized.height(), c.desktop.height());

        // Round to rectangular, a face of the other shape: the corners of the client
        // area show it.
        const QImage round = screenshot();
        const QRect corner(resized.topLeft() + QPoint(4, 4), QSize(10, 10));
        window = resized; // where doubleClickWindow clicks
        doubleClickWindow();
        EXPECT_TRUE(waitUntil([&] { return changedPixels(round, screenshot(), corner) > 50; }, 5000))
            << "the window did not turn rectangular";
        const QRect switched = clock.windowWhen([&](const QRect& w) { return !w.isEmpty(); });
        const std::optional<long> afterSwitch = peakResidentKiB(clock.processId());
        EXPECT_LE(switched.width(), c.desktop.width());
        EXPECT_LE(switched.height(), c.desktop.height());
        ASSERT_TRUE(before && afterResize && afterSwitch) << "the clock is gone";
        RecordProperty(std::string(c.what) + "_peak_kib_at_start", std::to_string(*before));
        RecordProperty(std::string(c.what) + "_peak_kib_after_resize", std::to_string(*afterResize));
        RecordProperty(std::string(c.what) + "_peak_kib_after_mode_switch", std::to_string(*afterSwitch));

        // Room for four images of 32-bit pixels the size of the desktop (the window's
        // backing store, the kept face, copies while painting) over the normal
        // window's peak; one image of the window as asked for would take 1.5 GiB,
        // and even one the desktop's height and 20000 pixels wide 58 MiB.
        const long desktopImageKiB = static_cast<long>(c.desktop.width()) * c.desktop.height() * 4 / 1024;
        EXPECT_LE(*afterSwitch - *before, 4 * desktopImageKiB)
            << "peak RSS grew from " << *before << " to " << *afterSwitch << " KiB";
        EXPECT_EQ(stopClock(), 0);
    }
}

class MinimumSizeTest : public ClockFaultTest {};

TEST_F(MinimumSizeTest, TheSmallestRectangularWindowLeavesFaceToClickAndDrag)
{
    writeBytes(clock.settingsPath(), "[General]\nRound=0\n");
    ASSERT_TRUE(startClock()) << noWindow();
    const QRect normal = window;
    xdotool({QStringLiteral("windowsize"), clock.windowId(), QStringLiteral("1"), QStringLiteral("1")});
    const QRect smallest = clock.windowWhen([&](const QRect& w) { return !w.isEmpty() && w.width() < normal.width(); });
    ASSERT_FALSE(smallest.isEmpty());
    ASSERT_LT(smallest.width(), normal.width()) << "the window did not shrink";
    RecordProperty("minimum_size", std::to_string(smallest.width()) + "x" + std::to_string(smallest.height()));

    // The client area's bottom left corner, inside the sizable border. A click there
    // must not reach the caption bar's close button: once a right click there has
    // opened the menu, the clock has handled the click before it.
    const QPoint face = smallest.bottomLeft() + QPoint(6, -6);
    xdotool({QStringLiteral("mousemove"), QString::number(face.x()), QString::number(face.y()), QStringLiteral("click"),
        QStringLiteral("1"), QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(waitUntil([&] { return !clock.running() || visibleWindows(clock) == 2; }, 5000)) << "no menu";
    ASSERT_TRUE(clock.running()) << "a click on the face closed the clock";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "the menu stayed open";

    // Dragged from there, the window follows; one motion every 30 ms, as a hand's.
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        xdotool({QStringLiteral("mousemove"), QString::number(face.x() + 8 * step), QString::number(face.y() + 5 * step)});
        pause(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QPoint expected = smallest.topLeft() + QPoint(80, 50);
    const QRect moved = clock.windowWhen([&](const QRect& w) { return w.topLeft() == expected; });
    EXPECT_EQ(moved.topLeft(), expected);
    EXPECT_EQ(moved.size(), smallest.size());
    EXPECT_EQ(stopClock(), 0);
}

} // namespace
} // namespace maruclock::test
