#include "ClockFixture.h"
#include "clock/FaceGeometry.h"

namespace maruclock::test {
namespace {

using Kind = RecordingSurface::Kind;

TEST(FaceGeometryTest, CentreAndRadiiRoundHalfToEven)
{
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    EXPECT_EQ(g.cx, 472); // 472.5
    EXPECT_EQ(g.cy, 412); // 412.5
    EXPECT_EQ(g.rEdge, 402);
    EXPECT_EQ(g.rNum, 342);
    EXPECT_EQ(g.rHour, 274);
    EXPECT_EQ(g.rMin, 333);
    EXPECT_EQ(g.rSec, 333);
}

TEST(FaceGeometryTest, PointsOnTheFace)
{
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    EXPECT_EQ(g.pointAt(360, g.rNum), (TwipsPoint{472, 70}));
    EXPECT_EQ(g.pointAt(90, g.rNum), (TwipsPoint{814, 412}));
    EXPECT_EQ(g.pointAt(30, g.rNum), (TwipsPoint{643, 116}));
    EXPECT_EQ(g.pointAt(690, g.rHour), g.pointAt(330, g.rHour));
}

TEST(FaceGeometryTest, DegenerateSizesGiveAPointFace)
{
    const FaceGeometry g = FaceGeometry::forClientArea(0, 0);
    EXPECT_EQ(g.rEdge, 0);
    EXPECT_EQ(g.pointAt(123, g.rNum), (TwipsPoint{-15, -15}));
}

class FaceDrawingTest : public ClockFixture {};

TEST_F(FaceDrawingTest, NumeralsAreCentredOnTheirPoints)
{
    load();
    // The recording surface measures 60 twips per character and 200 twips high.
    ASSERT_NE(port.face.textOp("12"), nullptr);
    EXPECT_EQ(port.face.textOp("12")->a, (TwipsPoint{472 - 60, 70 - 100}));
    EXPECT_EQ(port.face.textOp("3")->a, (TwipsPoint{814 - 30, 412 - 100}));
    EXPECT_EQ(port.face.textOp("1")->a, (TwipsPoint{643 - 30, 116 - 100}));
    EXPECT_EQ(port.face.opsOf(Kind::Text).size(), 13u); // twelve numerals and the read-out
}

TEST_F(FaceDrawingTest, DrawsEdgeNumeralsReadoutAndHandsInOrderAndColour)
{
    load({{"EdgeColor", "1"}, {"BackColor", "2"}, {"ForeColor", "3"}, {"HourColor", "4"}, {"MinColor", "5"},
        {"SecColor", "6"}});
    const auto& ops = port.face.ops();
    ASSERT_EQ(ops.size(), 1 + 1 + 13 + 3u);
    EXPECT_EQ(ops[0].kind, Kind::Clear);
    EXPECT_EQ(ops[0].back, 1); // round: the window background is the edge colour
    EXPECT_EQ(ops[1].kind, Kind::Circle);
    EXPECT_EQ(ops[1].radius, 402);
    EXPECT_EQ(ops[1].fore, 1);
    EXPECT_EQ(ops[1].fill, 2);
    EXPECT_EQ(ops[1].penWidth, 1);
    for (std::size_t i = 2; i < 15; ++i)
        EXPECT_EQ(ops[i].fore, 3) << i;
    EXPECT_EQ(ops[14].text, "10:00");
    struct Hand { Colour colour; int pen; };
    const Hand hands[] = {{4, 4}, {5, 2}, {6, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ops[15 + i].kind, Kind::Line);
        EXPECT_EQ(ops[15 + i].a, (TwipsPoint{472, 412}));
        EXPECT_EQ(ops[15 + i].fore, hands[i].colour);
        EXPECT_EQ(ops[15 + i].penWidth, hands[i].pen);
    }
}

TEST_F(FaceDrawingTest, ReadoutIsCentredHorizontallyWithItsTopOnTheCentreLine)
{
    time.set(at(9, 5, 0));
    load();
    const auto* readout = port.face.textOp("09:05");
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->a, (TwipsPoint{(975 - 300) / 2, 412}));
}

TEST_F(FaceDrawingTest, HandAngles)
{
    struct Case { LocalDateTime time; int hour; int minute; int second; };
    const Case cases[] = {
        {at(10, 33, 0), 316, 198, 0},   // round(316.5) = 316
        {at(23, 0, 0), 690, 0, 0},      // afternoon angles exceed 360: eleven o'clock
        {at(0, 0, 59), 0, 6, 354},      // round(5.9) = 6
        {at(12, 59, 30), 390, 357, 180},
    };
    load();
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time.hour) + ":" + std::to_string(c.time.minute) + ":" + std::to_string(c.time.second));
        time.set(c.time);
        clock.onResize(); // a face at the new time
        const auto lines = port.face.opsOf(Kind::Line);
        EXPECT_EQ(lines.size(), 3u);
        if (lines.size() != 3u)
            continue;
        EXPECT_EQ(lines[0].b, g.pointAt(c.hour, g.rHour));
        EXPECT_EQ(lines[1].b, g.pointAt(c.minute, g.rMin));
        EXPECT_EQ(lines[2].b, g.pointAt(c.second, g.rSec));
    }
}

TEST_F(FaceDrawingTest, RectangularModeDrawsNoEdgeCircle)
{
    load({{"Round", "0"}, {"BackColor", "255"}});
    EXPECT_TRUE(port.face.opsOf(Kind::Circle).empty());
    EXPECT_EQ(port.face.ops()[0].back, 255);
    EXPECT_EQ(port.face.opsOf(Kind::Text).size(), 13u);
}

TEST_F(FaceDrawingTest, CountdownDotsOnePerMinute)
{
    struct Case { const char* minutes; std::size_t dots; int step; };
    for (const Case& c : {Case{"7", 7, 51}, Case{"60", 60, 6}, Case{"1", 1, 360}}) {
        SCOPED_TRACE(std::string(c.minutes) + " minutes");
        load({{"Timer1", c.minutes}});
        clock.onMenuCommand(MenuCommand::Countdown1);
        const auto dots = port.face.opsOf(Kind::Point);
        EXPECT_EQ(dots.size(), c.dots);
        const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
        for (std::size_t i = 0; i < dots.size(); ++i) {
            EXPECT_EQ(dots[i].a, g.pointAt(c.step * static_cast<int>(i + 1), g.rNum));
            EXPECT_EQ(dots[i].penWidth, 5);
        }
        // No numerals: the only text is the remaining seconds.
        EXPECT_EQ(port.face.opsOf(Kind::Text).size(), 1u);
        clock.onMenuCommand(MenuCommand::StopCountdown);
    }
}

TEST_F(FaceDrawingTest, ThreeMinuteCountdownDial)
{
    load({{"Timer1", "3"}});
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    clock.onMenuCommand(MenuCommand::Countdown1);
    EXPECT_EQ(clock.readout(), "180");
    // Only the minute and second hands in countdown mode.
    ASSERT_EQ(port.face.opsOf(Kind::Line).size(), 2u);

    runFor(60'000);
    EXPECT_EQ(clock.readout(), "120");
    auto lines = port.face.opsOf(Kind::Line);
    EXPECT_EQ(lines[0].b, g.pointAt(120, g.rMin));
    EXPECT_EQ(lines[1].b, g.pointAt(0, g.rSec));

    runFor(17'000);
    lines = port.face.opsOf(Kind::Line);
    EXPECT_EQ(lines[0].b, g.pointAt(154, g.rMin)); // 360 / 180 * 17 + 360 / 3 * 1
    EXPECT_EQ(lines[1].b, g.pointAt(17 * 6, g.rSec));
    EXPECT_TRUE(port.alarms.empty());

    runFor(103'000);
    EXPECT_EQ(port.alarms.size(), 1u);
}

TEST_F(FaceDrawingTest, NoDivisionsDrawsOnlyTheEdge)
{
    load({{"Timer1", "0"}, {"Timer2", "5"}});
    // A zero-length countdown cannot be started from the menu, but the face copes.
    clock.onMenuCommand(MenuCommand::Countdown1);
    EXPECT_EQ(port.face.ops().size(), 2u); // clear and the edge circle
    EXPECT_TRUE(port.alarms.empty());
}

TEST_F(FaceDrawingTest, ExtremeStoredLengthsNeitherCrashNorHang)
{
    struct Case { const char* minutes; const char* readout; std::size_t dots; bool alarmAtOnce; };
    const Case cases[] = {
        {"32767", "1966020", 32767, false}, // 16-bit maximum: products fit in 32 bits
        {"-5", "-300", 0, true},            // negative: no dots, already expired
        {"-32768", "-1966080", 0, true},
    };
    for (const Case& c : cases) {
        port.alarms.clear();
        load({{"Timer1", c.minutes}});
        clock.onMenuCommand(MenuCommand::Countdown1);
        EXPECT_EQ(port.face.opsOf(Kind::Point).size(), c.dots) << c.minutes;
        EXPECT_EQ(port.alarms.size(), c.alarmAtOnce ? 1u : 0u) << c.minutes;
        if (!c.alarmAtOnce) {
            EXPECT_EQ(clock.readout(), c.readout);
        }
        clock.onMenuCommand(MenuCommand::StopCountdown);
    }
}

} // namespace
} // namespace maruclock::test
