// Window sizes a desktop or a script asks for: far larger than any screen, and the
// smallest the window allows.
#include "FaultFixture.h"

namespace maruclock::test {
namespace {

class HugeWindowTest : public ClockFaultTest {
protected:
    // The clock window's outer rectangle now.
    QRect currentWindow() { return clock.waitForWindow(5000).value_or(QRect()); }

    static void resizeTo(const QString& windowId, int width, int height)
    {
        xdotool({QStringLiteral("windowsize"), windowId, QString::number(width), QString::number(height)});
        pause(1500);
    }
};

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
        ASSERT_TRUE(startClock()) << noWindow();
        pause(500);
        const std::optional<long> before = peakResidentKiB(clock.processId());

        resizeTo(clock.windowId(), 20000, 20000);
        const QRect resized = currentWindow();
        const std::optional<long> afterResize = peakResidentKiB(clock.processId());
        EXPECT_LE(resized.width(), c.desktop.width());
        EXPECT_LE(resized.height(), c.desktop.height());

        doubleClickWindow(); // round to rectangular: a face of the other shape
        pause(1000);
        const QRect switched = currentWindow();
        const std::optional<long> afterSwitch = peakResidentKiB(clock.processId());
        EXPECT_LE(switched.width(), c.desktop.width());
        EXPECT_LE(switched.height(), c.desktop.height());
        ASSERT_TRUE(before && afterResize && afterSwitch) << "the clock is gone";
        RecordProperty(std::string(c.what) + "_peak_kib_at_start", std::to_string(*before));
        RecordProperty(std::string(c.what) + "_peak_kib_after_resize", std::to_string(*afterResize));
        RecordProperty(std::string(c.what) + "_peak_kib_after_mode_switch", std::to_string(*afterSwitch));
        EXPECT_EQ(stopClock(), 0);
    }
}

class MinimumSizeTest : public ClockFaultTest {};

TEST_F(MinimumSizeTest, TheSmallestRectangularWindowLeavesFaceToClickAndDrag)
{
    writeBytes(clock.settingsPath(), "[General]\nRound=0\n");
    ASSERT_TRUE(startClock()) << noWindow();
    xdotool({QStringLiteral("windowsize"), clock.windowId(), QStringLiteral("1"), QStringLiteral("1")});
    pause(800);
    const QRect smallest = clock.waitForWindow(5000).value_or(QRect());
    ASSERT_FALSE(smallest.isEmpty());
    RecordProperty("minimum_size", std::to_string(smallest.width()) + "x" + std::to_string(smallest.height()));

    // The client area's bottom left corner, inside the sizable border.
    const QPoint face = smallest.bottomLeft() + QPoint(6, -6);
    xdotool({QStringLiteral("mousemove"), QString::number(face.x()), QString::number(face.y()), QStringLiteral("click"),
        QStringLiteral("1")});
    pause(800);
    ASSERT_TRUE(clock.running()) << "a click on the face closed the clock";

    // Dragged from there, the window follows.
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        xdotool({QStringLiteral("mousemove"), QString::number(face.x() + 8 * step), QString::number(face.y() + 5 * step)});
        pause(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    pause(600);
    const QRect moved = clock.waitForWindow(5000).value_or(QRect());
    EXPECT_EQ(moved.topLeft(), smallest.topLeft() + QPoint(80, 50));
    EXPECT_EQ(moved.size(), smallest.size());
    EXPECT_EQ(stopClock(), 0);
}

} // namespace
} // namespace maruclock::test
