// The face image's kept still face and partial repaints against painting every
// picture afresh, through the clock's own logic at a fake time; and the pixels of
// the hands.
#include "clock/ClockController.h"
#include "clock/widgets/FaceImage.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <optional>
#include <ostream>
#include <sstream>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("face_image_test"));

constexpr TwipsPerPixel kTwips{15, 15};

// The whole picture, as the window shows it after painting it all.
QImage pictureOf(FaceImage& face)
{
    QImage image(face.deviceSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(face.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    face.paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio()).toAlignedRect());
    return image;
}

// The clock window's port around a face image: the window's picture is painted
// whole when its size changes, and otherwise only within each rectangle that a new
// face changed.
class WindowView : public FakeClockView {
public:
    WindowView(QSize size, double dpr) { image.setGeometry(size, kTwips, dpr); }

    TwipsSize faceSize() const override { return image.size(); }
    TwipsSize textSize(const std::string& text) override { return image.textSize(text); }
    void setFaceFont(const Font& font) override { image.setFont(font); }
    void showFace(const FaceModel& face) override
    {
        FakeClockView::showFace(face);
        changed = image.show(face);
        if (window.size() != image.deviceSize()) {
            window = pictureOf(image);
        } else if (!changed.isEmpty()) {
            QPainter painter(&window);
            painter.setClipRect(changed);
            image.paint(painter, changed);
        }
    }

    FaceImage image;
    QImage window;
    QRect changed; // by the last face
};

// Paints every face whole on a new face image: the picture as painting it afresh
// makes it.
class AfreshView : public FakeClockView {
public:
    AfreshView(QSize size, double dpr) : m_Size(size), m_Dpr(dpr) { m_Measure.setGeometry(size, kTwips, dpr); }

    TwipsSize faceSize() const override { return m_Measure.size(); }
    TwipsSize textSize(const std::string& text) override { return m_Measure.textSize(text); }
    void setFaceFont(const Font& font) override
    {
        this->font = font;
        m_Measure.setFont(font);
    }
    void showFace(const FaceModel& face) override
    {
        FakeClockView::showFace(face);
        FaceImage afresh;
        afresh.setGeometry(m_Size, kTwips, m_Dpr);
        afresh.setFont(font);
        afresh.show(face);
        picture = pictureOf(afresh);
    }

    QImage picture;

private:
    QSize m_Size;
    double m_Dpr;
    FaceImage m_Measure;
};

struct FaceCase {
    const char* name;
    QSize size; // device-independent pixels
    double dpr;
    bool round;
    bool countdown;

    friend void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.name; }
};

// The first pixel where two images of one size differ.
std::optional<QPoint> firstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x])
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

std::string describe(const std::optional<QPoint>& p)
{
    std::ostringstream out;
    if (p)
        out << "(" << p->x() << ", " << p->y() << ")";
    return out.str();
}

class FaceImageTest : public ::testing::TestWithParam<FaceCase> {};

// Second by second across a minute (the read-out changes) and an hour in clock mode,
// across second changes of the read-out in countdown mode.
TEST_P(FaceImageTest, EveryPictureIsAsPaintedAfreshAndChangesOnlyWhereItSays)
{
    const FaceCase& c = GetParam();
    FakeTimeSource time{at(10, 59, 50, 300)};
    WindowView window(c.size, c.dpr);
    AfreshView afresh(c.size, c.dpr);
    CountingBeeper beeper;
    ClockSettings keptSettings;
    ClockSettings afreshSettings;
    ClockController keptClock(window, time, beeper, keptSettings);
    ClockController afreshClock(afresh, time, beeper, afreshSettings);
    MemoryStore store;
    store.values = {{"Round", c.round ? "-1" : "0"}, {"Timer1", "5"}, {"SecColor", "255"}, {"HourColor", "16711680"}};
    const Font font{"DejaVu Sans", 9, false, false};
    keptClock.load(store, font);
    afreshClock.load(store, font);
    if (c.countdown) {
        keptClock.onMenuCommand(MenuCommand::Countdown1);
        afreshClock.onMenuCommand(MenuCommand::Countdown1);
    }
    ASSERT_EQ(firstDifference(window.window, afresh.picture), std::nullopt) << "first picture";

    for (int second = 1; second <= 20; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        time.advance(1000);
        keptClock.onTick();
        afreshClock.onTick();
        // The window, repainted only where it was told, shows the picture afresh.
        ASSERT_FALSE(window.changed.isEmpty()) << "the hands moved, yet nothing changed";
        ASSERT_EQ(window.window.size(), afresh.picture.size());
        EXPECT_EQ(describe(firstDifference(window.window, afresh.picture)), "") << "differs from the picture afresh";
        // Far from the whole face: the rectangle of the hands that moved.
        if (second % 10 != 0) {
            EXPECT_LT(window.changed.width() * window.changed.height(), c.size.width() * c.size.height() / 2);
        }
    }

    // The same picture again changes nothing.
    keptClock.onResize();
    EXPECT_TRUE(window.changed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceImageTest,
    ::testing::Values(FaceCase{"RoundDefault", {185, 169}, 1, true, false},
        FaceCase{"RectangularDefault", {185, 169}, 1, false, false},
        FaceCase{"RoundEven", {200, 200}, 1, true, false},
        FaceCase{"RoundSmall", {40, 37}, 1, true, false},
        FaceCase{"RectangularWide", {501, 203}, 1, false, false},
        FaceCase{"RoundDpr2", {200, 200}, 2, true, false},
        FaceCase{"RectangularDpr15", {301, 257}, 1.5, false, false},
        FaceCase{"RoundDpr125", {185, 169}, 1.25, true, false},
        FaceCase{"RoundCountdown", {200, 200}, 1, true, true},
        FaceCase{"RectangularCountdownDpr15", {185, 169}, 1.5, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaceImageChangeTest, ANewFontColourOrSizeRepaintsTheWholeFace)
{
    FaceImage image;
    image.setGeometry({100, 100}, kTwips, 1);
    image.setFont({"DejaVu Sans", 9, false, false});
    FaceModel face;
    face.dial.centre = {750, 750};
    face.readout = FaceText{{300, 300}, "12"};
    face.secondHand = FaceHand{{750, 150}, 1, kBlack};
    // What the window does with a new face: paints what it changed.
    const auto show = [&image](const FaceModel& face) {
        const QRect changed = image.show(face);
        pictureOf(image);
        return changed;
    };
    EXPECT_EQ(show(face), QRect(0, 0, 100, 100));
    EXPECT_EQ(show(face), QRect()) << "the same picture again";

    const auto changes = [&](const char* what, const std::function<void()>& change) {
        SCOPED_TRACE(what);
        change();
        EXPECT_EQ(show(face), QRect(QPoint(0, 0), image.deviceSize()));
    };
    changes("font", [&] { image.setFont({"DejaVu Serif", 12, true, false}); });
    changes("back colour", [&] { face.dial.background = 0x00FF00; });
    changes("size", [&] { image.setGeometry({120, 90}, kTwips, 1); });
    EXPECT_EQ(image.deviceSize(), QSize(120, 90));
}

// A repaint within the edge circle's inside fills rather than draws the circle; beside
// the ring it must draw it, or the ring's antialiased inner edge comes out wrong.
TEST(FaceImageCircleTest, RepaintsNearTheRingAreAsPaintedAfresh)
{
    const QSize size(100, 100);
    for (const double dpr : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE("device pixel ratio " + std::to_string(dpr));
        WindowView window(size, dpr);
        AfreshView afresh(size, dpr);
        // A ring of radius 40 px about (50, 50), so its inside ends 39.5 px out, and
        // a level hand whose tip lies `gap` pixels within that.
        const auto face = [](int gap) {
            FaceModel face;
            face.dial.background = 0xC0C0C0;
            face.dial.centre = {750, 750};
            face.dial.edge = FaceEdge{600, 0x000000, 0x00FFFF};
            const std::int32_t tip = 750 + static_cast<std::int32_t>((39 - gap) * kTwips.x);
            face.hands.push_back({{tip, 750}, 1, 0x0000FF});
            return face;
        };
        for (int gap = 12; gap >= 0; --gap) {
            SCOPED_TRACE("gap " + std::to_string(gap));
            window.showFace(face(gap));
            afresh.showFace(face(gap));
            EXPECT_EQ(describe(firstDifference(window.window, afresh.picture)), "");
        }
    }
}

// A clock loaded at a time on a view: a white face without a ring, a red second
// hand, a blue minute hand and a green hour hand.
struct ColouredHands {
    ColouredHands(ClockView& view, LocalDateTime now) : time(now), clock(view, time, beeper, settings)
    {
        MemoryStore store;
        store.values = {{"Round", "0"}, {"BackColor", "16777215"}, {"SecColor", "255"}, {"MinColor", "16711680"},
            {"HourColor", "65280"}};
        clock.load(store, Font{"DejaVu Sans", 9, false, false});
    }

    FakeTimeSource time;
    CountingBeeper beeper;
    ClockSettings settings;
    ClockController clock;
};

// At noon all three hands point up, one over the other: across them, the second
// hand's pixel, the minute hand's beside it and the hour hand's outside.
TEST(FaceImageHandsTest, LaterHandsCoverEarlierOnes)
{
    WindowView view({200, 200}, 1);
    const ColouredHands clock(view, at(12, 0, 0));
    // The centre is 99 px across: the second hand runs through pixel column 99, the
    // minute hand (two pixels wide) and the hour hand (four) along the edge between
    // columns 98 and 99.
    const int y = 99 - 40;
    std::vector<QColor> across;
    for (int x = 97; x <= 100; ++x)
        across.push_back(view.window.pixelColor(x, y));
    EXPECT_EQ(across, (std::vector<QColor>{QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 255, 0)}));
}

// A hand that stands upright or level, checked across its middle: every pixel
// there that is not the back colour is the hand's own colour, and there are as
// many as the hand is wide in device pixels.
struct CrispCase {
    const char* name;
    QSize size;
    double dpr;
    LocalDateTime time;
    int angle; // of the hand checked: 0, 90, 180 or 270
    bool secondHand; // else the minute hand
    int devicePixelsWide;

    friend void PrintTo(const CrispCase& c, std::ostream* out) { *out << c.name; }
};

class CrispLinesTest : public ::testing::TestWithParam<CrispCase> {};

TEST_P(CrispLinesTest, UprightAndLevelHandsShowTheirColourUnblended)
{
    const CrispCase& c = GetParam();
    WindowView view(c.size, c.dpr);
    const ColouredHands clock(view, c.time);

    const QImage& image = view.window;
    const QColor colour = c.secondHand ? QColor(255, 0, 0) : QColor(0, 0, 255);
    const double radius = std::min(c.size.width(), c.size.height()) * 0.39; // both hands
    // Across the hand at 60 % of its length, within 6 device pixels of its line.
    const QPointF centre((c.size.width() / 2.0 - 1) * c.dpr, (c.size.height() / 2.0 - 1) * c.dpr);
    const double along = 0.6 * radius * c.dpr;
    const bool upright = c.angle == 0 || c.angle == 180;
    const double sign = (c.angle == 0 || c.angle == 270) ? -1 : 1;
    const int across = qRound(upright ? centre.x() : centre.y());
    const int at = qRound((upright ? centre.y() : centre.x()) + sign * along);
    int inColour = 0;
    std::string others;
    for (int offset = -6; offset <= 6; ++offset) {
        const QPoint p = upright ? QPoint(across + offset, at) : QPoint(at, across + offset);
        const QColor seen = image.pixelColor(p);
        if (seen == QColor(Qt::white))
            continue;
        if (seen == colour)
            ++inColour;
        else
            others += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")=" + seen.name().toStdString();
    }
    EXPECT_EQ(others, "") << "blended pixels";
    EXPECT_EQ(inColour, c.devicePixelsWide);
}

INSTANTIATE_TEST_SUITE_P(Hands, CrispLinesTest,
    ::testing::Values(
        // The second hand at 0, 15, 30 and 45 seconds, on even and odd sizes.
        CrispCase{"Second0", {200, 200}, 1, at(8, 20, 0), 0, true, 1},
        CrispCase{"Second15", {200, 200}, 1, at(8, 20, 15), 90, true, 1},
        CrispCase{"Second30", {200, 200}, 1, at(8, 20, 30), 180, true, 1},
        CrispCase{"Second45", {200, 200}, 1, at(8, 20, 45), 270, true, 1},
        CrispCase{"Second0OddSize", {185, 169}, 1, at(8, 20, 0), 0, true, 1},
        CrispCase{"Second15OddSize", {185, 169}, 1, at(8, 20, 15), 90, true, 1},
        CrispCase{"Second30OddSize", {185, 169}, 1, at(8, 20, 30), 180, true, 1},
        CrispCase{"Second45OddSize", {185, 169}, 1, at(8, 20, 45), 270, true, 1},
        // Two device pixels wide at twice the density: along pixel edges.
        CrispCase{"Second0Dpr2", {200, 200}, 2, at(8, 20, 0), 0, true, 2},
        CrispCase{"Second15Dpr2", {185, 169}, 2, at(8, 20, 15), 90, true, 2},
        CrispCase{"Second30Dpr2", {185, 169}, 2, at(8, 20, 30), 180, true, 2},
        CrispCase{"Second45Dpr2", {200, 200}, 2, at(8, 20, 45), 270, true, 2},
        // At one and a half the minute hand is three device pixels wide.
        CrispCase{"Minute0Dpr15", {201, 201}, 1.5, at(3, 0, 4), 0, false, 3},
        CrispCase{"Minute15Dpr15", {201, 201}, 1.5, at(2, 15, 4), 90, false, 3},
        CrispCase{"Minute30Dpr15", {185, 169}, 1.5, at(2, 30, 4), 180, false, 3},
        CrispCase{"Minute45Dpr15", {185, 169}, 1.5, at(2, 45, 4), 270, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace maruclock::test
