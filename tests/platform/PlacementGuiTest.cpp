// The real clock's place on a private X server, run both with a window manager and
// without one: what the user sees of it stays on the screen, and a place that
// shows all of it stays as it was saved, start after start.
#include "gui/GuiDriver.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

std::ostream& operator<<(std::ostream& out, const QPoint& p)
{
    return out << p.x() << "," << p.y();
}

std::ostream& operator<<(std::ostream& out, const QRect& r)
{
    return out << r.topLeft() << " " << r.width() << "x" << r.height();
}

namespace maruclock::test {
namespace {

// The window as saved, 193 x 177 outer pixels, and the bounding square of its circle
// when round: inscribed in the client area inside the 4-pixel border, centred across.
const QSize kWindow(193, 177);
const QRect kCircle(12, 4, 169, 169);

class PlacementGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
        const QStringList size = xdotool({QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
        ASSERT_EQ(size.size(), 2) << "no X server";
        screen = QRect(0, 0, size[0].toInt(), size[1].toInt());
    }

    static QString settings(bool round, QPoint place)
    {
        return QStringLiteral("[General]\nRound=%1\n[Window]\nX=%2\nY=%3\nWidth=%4\nHeight=%5\n")
            .arg(round ? -1 : 0).arg(place.x()).arg(place.y()).arg(kWindow.width()).arg(kWindow.height());
    }

    // The window's place as the settings file has it after the clock ended.
    QPoint savedPlace() const
    {
        const QString text = clock.readSettings();
        const auto value = [&text](const char* key) {
            const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(key)),
                QRegularExpression::MultilineOption);
            return line.match(text).captured(1).toInt();
        };
        return {value("X"), value("Y")};
    }

    // Started, its window found, then ended as a logout ends it.
    std::optional<QRect> startAndQuit()
    {
        clock.start();
        const std::optional<QRect> window = clock.waitForWindow();
        clock.terminate();
        const std::optional<int> status = clock.waitForExit();
        EXPECT_EQ(status, 0);
        return window;
    }

    QRect screen;
    ClockProcess clock;
};

TEST_F(PlacementGuiTest, ARoundClockFlushInACornerStaysThereStartAfterStart)
{
    // The circle touching the screen's edges, its invisible corners beyond them.
    const QPoint topLeft = -kCircle.topLeft();
    const QPoint bottomRight = screen.bottomRight() - (kCircle.bottomRight());
    for (const QPoint place : {topLeft, bottomRight}) {
        SCOPED_TRACE(::testing::Message() << "saved at " << place);
        clock.writeSettings(settings(true, place));
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(::testing::Message() << "start " << start);
            const std::optional<QRect> window = startAndQuit();
            ASSERT_TRUE(window) << "no clock window";
            EXPECT_EQ(*window, QRect(place, kWindow));
            EXPECT_EQ(savedPlace(), place);
        }
    }
}

TEST_F(PlacementGuiTest, WhatShowsOfTheClockIsMovedOntoTheScreen)
{
    struct Case {
        const char* what;
        bool round;
        QPoint saved;
        QPoint placed;
    };
    const QPoint beyond = screen.bottomRight() + QPoint(40, 30);
    const Case cases[] = {
        {"round, beyond the bottom right corner: its circle flush in it", true, beyond,
            screen.bottomRight() - kCircle.bottomRight()},
        {"round, far off to the top left: its circle flush in that corner", true, {-5000, -5000}, -kCircle.topLeft()},
        {"rectangular, beyond the bottom right corner: all of it on the screen", false, beyond,
            screen.bottomRight() - QPoint(kWindow.width() - 1, kWindow.height() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.writeSettings(settings(c.round, c.saved));
        const std::optional<QRect> window = startAndQuit();
        ASSERT_TRUE(window) << "no clock window";
        EXPECT_EQ(window->topLeft(), c.placed) << *window;
        EXPECT_EQ(savedPlace(), c.placed);
    }
}

TEST_F(PlacementGuiTest, AtDoubleScaleTheDesignPlaceIsMovedSoThatTheCircleShows)
{
    // The design place, 401,408 in device-independent pixels, lies off the screen's
    // half-size bottom right corner.
    clock.writeSettings(QStringLiteral("[General]\n"));
    clock.start({QStringLiteral("QT_SCALE_FACTOR=2")});
    const std::optional<QRect> window = clock.waitForWindow();
    ASSERT_TRUE(window) << "no clock window";
    const QRect circle(window->topLeft() + 2 * kCircle.topLeft(), 2 * kCircle.size());
    EXPECT_EQ(circle.bottomRight(), screen.bottomRight()) << *window << " on " << screen;
    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0);
}

// Without a window manager nothing holds the window to its maximum size: a script
// can make it any size, and the clock shrinks back on its own.
TEST_F(PlacementGuiTest, AWindowMadeFarLargerThanTheScreenComesBackWhollyOnIt)
{
    for (const bool round : {true, false}) {
        SCOPED_TRACE(round ? "round" : "rectangular");
        clock.writeSettings(QStringLiteral("[General]\nRound=%1\n").arg(round ? -1 : 0));
        clock.start();
        ASSERT_TRUE(clock.waitForWindow()) << "no clock window";
        xdotool({QStringLiteral("windowsize"), clock.windowId(), QStringLiteral("20000"), QStringLiteral("20000")});
        QRect window;
        EXPECT_TRUE(waitUntil([&] {
            window = clock.waitForWindow(5000).value_or(QRect());
            return window.width() > kWindow.width() && screen.contains(window);
        }, 10'000)) << window << " on " << screen;
        clock.terminate();
        EXPECT_EQ(clock.waitForExit(), 0);
    }
}

} // namespace
} // namespace maruclock::test
