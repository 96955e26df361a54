/*
 * Checks the geometry of the face in twips and then the face model that the controller hands to
 * the fake view. FaceGeometry turns a client area into a centre and radii, and pointAt() turns an
 * angle and a radius into a point. The drawing tests build the same geometry for the fixture's 975
 * x 855 area and compare numerals, dots and hand tips with its points, so they check angles and
 * leave the trigonometry to the geometry tests. They cover clock mode, countdowns from one minute
 * to the 16-bit maximum, and lengths of zero or less.
 */
#include "ClockFixture.h"
#include "clock/FaceGeometry.h"

namespace maruclock::test {
namespace {

TEST(FaceGeometryTest, CentreAndRadiiRoundHalfToEven)
{
    // The centre is half the size less 15: 975 / 2 - 15 = 472.5 and 855 / 2 - 15 = 412.5. Both
    // halves go to the even neighbour, where rounding up would give 473 and 413.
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
    // Angles run clockwise in degrees from twelve o'clock, and y grows downwards. At 360 the point
    // is 342 above the centre, 412 - 342 = 70; at 90 it is 342 to the right, 472 + 342 = 814.
    EXPECT_EQ(g.pointAt(360, g.rNum), (TwipsPoint{472, 70}));
    EXPECT_EQ(g.pointAt(90, g.rNum), (TwipsPoint{814, 412}));
    EXPECT_EQ(g.pointAt(30, g.rNum), (TwipsPoint{643, 116}));
    // 690 is 330 plus a full turn, so afternoon hour angles need no reduction before they are
    // used.
    EXPECT_EQ(g.pointAt(690, g.rHour), g.pointAt(330, g.rHour));
}

TEST(FaceGeometryTest, DegenerateSizesGiveAPointFace)
{
    // With no area the radii are 0, so any angle gives the centre itself, 0 / 2 - 15 = -15 on both
    // axes.
    const FaceGeometry g = FaceGeometry::forClientArea(0, 0);
    EXPECT_EQ(g.rEdge, 0);
    EXPECT_EQ(g.pointAt(123, g.rNum), (TwipsPoint{-15, -15}));
}

class FaceDrawingTest : public ClockFixture {};

TEST_F(FaceDrawingTest, NumeralsAreCentredOnTheirPoints)
{
    load();
    // The fake window measures 60 twips per character and 200 twips high.
    ASSERT_NE(port.numeral("12"), nullptr);
    // Half the text size is taken off the numeral's point: "12" is 120 wide, so 60 to the left,
    // and 100 up.
    EXPECT_EQ(port.numeral("12")->topLeft, (TwipsPoint{472 - 60, 70 - 100}));
    EXPECT_EQ(port.numeral("3")->topLeft, (TwipsPoint{814 - 30, 412 - 100}));
    EXPECT_EQ(port.numeral("1")->topLeft, (TwipsPoint{643 - 30, 116 - 100}));
    EXPECT_EQ(port.face.dial.numerals.size(), 12u);
    EXPECT_TRUE(port.face.readout.has_value());
}

TEST_F(FaceDrawingTest, EdgeNumeralsReadoutAndHandsInTheirColours)
{
    // Six different values, so that two swapped colours would show.
    load({{"EdgeColor", "1"}, {"BackColor", "2"}, {"ForeColor", "3"}, {"HourColor", "4"}, {"MinColor", "5"},
        {"SecColor", "6"}});
    const FaceModel& face = port.face;
    EXPECT_EQ(face.dial.background, 1); // round: the window background is the edge colour
    ASSERT_TRUE(face.dial.edge.has_value());
    EXPECT_EQ(face.dial.edge->radius, 402);
    EXPECT_EQ(face.dial.edge->outline, 1);
    EXPECT_EQ(face.dial.edge->fill, 2);
    EXPECT_EQ(FaceModel::kEdgePenPx, 1);
    EXPECT_EQ(face.dial.foreColour, 3); // numerals and read-out
    EXPECT_EQ(face.readout->text, "10:00");
    EXPECT_EQ(face.dial.centre, (TwipsPoint{472, 412})); // where the hands start
    struct Hand { Colour colour; int pen; };
    // The hour hand comes first, with the wider pen, then the minute hand. The second hand is kept
    // apart from this list.
    const Hand hands[] = {{4, 4}, {5, 2}};
    ASSERT_EQ(face.hands.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(face.hands[i].colour, hands[i].colour);
        EXPECT_EQ(face.hands[i].penWidthPx, hands[i].pen);
    }
    ASSERT_TRUE(face.secondHand.has_value());
    EXPECT_EQ(face.secondHand->colour, 6);
    EXPECT_EQ(face.secondHand->penWidthPx, 1);
}

TEST_F(FaceDrawingTest, ReadoutIsCentredHorizontallyWithItsTopOnTheCentreLine)
{
    time.set(at(9, 5, 0));
    load();
    ASSERT_TRUE(port.face.readout.has_value());
    EXPECT_EQ(port.face.readout->text, "09:05");
    // Five characters of 60 make 300. The text is centred on the full width of 975, not on the
    // dial's centre at 472, which would put its left side at 322; integer division makes 337 of
    // 337.5.
    EXPECT_EQ(port.face.readout->topLeft, (TwipsPoint{(975 - 300) / 2, 412}));
}

TEST_F(FaceDrawingTest, HandAngles)
{
    struct Case { LocalDateTime time; int hour; int minute; int second; };
    // The hour hand moves 30 degrees an hour and half a degree a minute: 10:33 gives 300 + 16.5.
    // The minute hand also moves with the seconds: 59:30 gives 59 * 6 + 3 = 357.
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
        const FaceModel& face = port.face;
        ASSERT_EQ(face.hands.size(), 2u);
        ASSERT_TRUE(face.secondHand.has_value());
        EXPECT_EQ(face.hands[0].tip, g.pointAt(c.hour, g.rHour));
        EXPECT_EQ(face.hands[1].tip, g.pointAt(c.minute, g.rMin));
        EXPECT_EQ(face.secondHand->tip, g.pointAt(c.second, g.rSec));
    }
}

TEST_F(FaceDrawingTest, RectangularModeDrawsNoEdgeCircle)
{
    load({{"Round", "0"}, {"BackColor", "255"}});
    EXPECT_FALSE(port.face.dial.edge.has_value());
    EXPECT_EQ(port.face.dial.background, 255);
    EXPECT_EQ(port.face.dial.numerals.size(), 12u);
    EXPECT_TRUE(port.face.readout.has_value());
}

TEST_F(FaceDrawingTest, CountdownDotsOnePerMinute)
{
    struct Case { const char* minutes; std::size_t dots; int step; };
    EXPECT_EQ(FaceModel::kMarkPenPx, 5); // a dot's size
    // The step is in whole degrees: 360 / 7 = 51.4 becomes 51, so the seventh dot lies at 357, a
    // little short of twelve o'clock.
    for (const Case& c : {Case{"7", 7, 51}, Case{"60", 60, 6}, Case{"1", 1, 360}}) {
        SCOPED_TRACE(std::string(c.minutes) + " minutes");
        load({{"Timer1", c.minutes}});
        clock.onMenuCommand(MenuCommand::Countdown1);
        const auto& dots = port.face.dial.dots;
        EXPECT_EQ(dots.size(), c.dots);
        const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
        for (std::size_t i = 0; i < dots.size(); ++i)
            EXPECT_EQ(dots[i], g.pointAt(c.step * static_cast<int>(i + 1), g.rNum));
        // No numerals: the only text is the remaining seconds.
        EXPECT_TRUE(port.face.dial.numerals.empty());
        EXPECT_EQ(port.face.readout->text, std::to_string(std::stoi(c.minutes) * 60));
        // Back to clock mode, so that the next length starts from the same state.
        clock.onMenuCommand(MenuCommand::StopCountdown);
    }
}

// Longer countdowns than the presets (from the command line) have a dot every few
// minutes, evenly over the whole dial, and one at twelve o'clock where they end;
// none of the others lies closer to it than half a step.
TEST_F(FaceDrawingTest, LongCountdownsSpreadTheirDotsOverTheWholeDial)
{
    struct Case { std::int16_t minutes; int step; std::size_t dots; };
    // The step is in minutes here, not degrees. The row for 32767 shows the half-step rule at its
    // edge: 45 * 720 = 32400 lies 367 minutes before the end, just over half a step of 360, so
    // that dot stays and the end makes 46.
    const Case cases[] = {
        {61, 5, 12},     // 5 .. 55, and the end
        {90, 5, 18},     // 5 .. 90
        {181, 5, 36},    // 5 .. 175, and the end; 180 would lie a minute before it
        {300, 5, 60},
        {301, 10, 30},   // 10 .. 290, and the end
        {400, 10, 40},
        {1440, 30, 48},  // a day: every half hour
        {32767, 720, 46}, // the longest: every twelve hours
    };
    load();
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " minutes");
        // Each request replaces the countdown of the row before, without a stop in between.
        clock.onCountdownRequest(c.minutes);
        const auto& dots = port.face.dial.dots;
        ASSERT_EQ(dots.size(), c.dots);
        // The last dot is left out because its distance from the one before can differ from the
        // step: for 61 minutes it follows 55 by 6. With 90 minutes the first dot lies at 360 * 5 *
        // 1 / 90 = 20 degrees.
        for (std::size_t i = 0; i + 1 < dots.size(); ++i)
            EXPECT_EQ(dots[i], g.pointAt(360.0 * c.step * static_cast<double>(i + 1) / c.minutes, g.rNum)) << i;
        EXPECT_EQ(dots.back(), g.pointAt(360, g.rNum));
        // Every step up to half a step before the end has its dot.
        const int steps = static_cast<int>(dots.size() - 1);
        // Both sides are doubled to keep half a step a whole number. For 61 minutes, 11 steps give
        // 110 <= 117, and a twelfth would give 120 > 117.
        EXPECT_LE(2 * c.step * steps, 2 * c.minutes - c.step);
        EXPECT_GT(2 * c.step * (steps + 1), 2 * c.minutes - c.step);
    }
}

TEST_F(FaceDrawingTest, TheMinuteHandOfALongCountdownTurnsOnceOverAllOfItsMinutes)
{
    load();
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    clock.onCountdownRequest(90);
    // 70 of 90 minutes turn the hand by 360 * 70 / 90 = 280 degrees and leave 20 * 60 = 1200
    // seconds.
    runFor(70 * 60'000);
    ASSERT_EQ(port.face.hands.size(), 1u);
    EXPECT_EQ(port.face.hands[0].tip, g.pointAt(280, g.rMin)); // 70 of 90 minutes
    EXPECT_EQ(clock.readout(), "1200");
}

TEST_F(FaceDrawingTest, ThreeMinuteCountdownDial)
{
    load({{"Timer1", "3"}});
    const FaceGeometry g = FaceGeometry::forClientArea(975, 855);
    clock.onMenuCommand(MenuCommand::Countdown1);
    EXPECT_EQ(clock.readout(), "180");
    // Only the minute and second hands in countdown mode.
    ASSERT_EQ(port.face.hands.size(), 1u);
    ASSERT_TRUE(port.face.secondHand.has_value());

    runFor(60'000);
    EXPECT_EQ(clock.readout(), "120");
    // One of three minutes is a third of the turn, 120 degrees, while the second hand is back at
    // the top after its own full turn.
    EXPECT_EQ(port.face.hands[0].tip, g.pointAt(120, g.rMin));
    EXPECT_EQ(port.face.secondHand->tip, g.pointAt(0, g.rSec));

    runFor(17'000);
    EXPECT_EQ(port.face.hands[0].tip, g.pointAt(154, g.rMin)); // 360 / 180 * 17 + 360 / 3 * 1
    EXPECT_EQ(port.face.secondHand->tip, g.pointAt(17 * 6, g.rSec));
    EXPECT_TRUE(port.alarms.empty());

    // 60 + 17 + 103 = 180 seconds, the whole countdown, so the alarm comes on the last tick.
    runFor(103'000);
    EXPECT_EQ(port.alarms.size(), 1u);
}

TEST_F(FaceDrawingTest, NoDivisionsDrawsOnlyTheEdge)
{
    load({{"Timer1", "0"}, {"Timer2", "5"}});
    // A zero-length countdown cannot be started from the menu, but the face copes.
    clock.onMenuCommand(MenuCommand::Countdown1);
    // A length of 0 leaves no numerals, dots, read-out or hands and raises no alarm, unlike the
    // negative lengths in the next test.
    const FaceModel& face = port.face;
    EXPECT_TRUE(face.dial.edge.has_value());
    EXPECT_TRUE(face.dial.numerals.empty());
    EXPECT_TRUE(face.dial.dots.empty());
    EXPECT_FALSE(face.readout.has_value());
    EXPECT_TRUE(face.hands.empty());
    EXPECT_FALSE(face.secondHand.has_value());
    EXPECT_TRUE(port.alarms.empty());
}

TEST_F(FaceDrawingTest, ExtremeStoredLengthsNeitherCrashNorHang)
{
    struct Case { const char* minutes; const char* readout; std::size_t dots; bool alarmAtOnce; };
    const Case cases[] = {
        {"32767", "1966020", 46, false}, // 16-bit maximum: products fit in 32 bits
        {"-5", "-300", 0, true},         // negative: no dots, already expired
        {"-32768", "-1966080", 0, true},
    };
    for (const Case& c : cases) {
        // The view keeps its alarms from row to row, and the count below is meant for one row.
        port.alarms.clear();
        load({{"Timer1", c.minutes}});
        // For -5 the countdown lasts -300 seconds, which is over before any time passes, so the
        // alarm has to come with the command itself, without a tick.
        clock.onMenuCommand(MenuCommand::Countdown1);
        EXPECT_EQ(port.face.dial.dots.size(), c.dots) << c.minutes;
        EXPECT_EQ(port.alarms.size(), c.alarmAtOnce ? 1u : 0u) << c.minutes;
        if (!c.alarmAtOnce) {
            EXPECT_EQ(clock.readout(), c.readout);
        }
        // An open alarm is confirmed first, so that it does not reach into the next row.
        if (c.alarmAtOnce)
            clock.onAlarmConfirmed();
        clock.onMenuCommand(MenuCommand::StopCountdown);
    }
}

} // namespace
} // namespace maruclock::test
