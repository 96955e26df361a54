// The real surface's kept still face and partial repaints against painting every
// picture afresh, through the clock's own logic at a fake time.
#include "clock/ClockController.h"
#include "clock/widgets/QtFaceSurface.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("face_surface_test"));

constexpr double kTwips = 15;

// The whole picture, as the window shows it after painting it all.
QImage pictureOf(const QtFaceSurface& surface)
{
    QImage image(surface.deviceSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(surface.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    surface.paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio()).toAlignedRect());
    return image;
}

// The window's own picture as the clock window keeps it: painted whole when the
// size changes and otherwise only within each rectangle the surface presents.
class WindowPicture {
public:
    explicit WindowPicture(QtFaceSurface& surface) : m_Surface(surface)
    {
        surface.setPresentedCallback([this](const QRect& rect) {
            changed = rect;
            ++presents;
            if (m_Image.size() != m_Surface.deviceSize()) {
                m_Image = pictureOf(m_Surface);
                return;
            }
            QPainter painter(&m_Image);
            painter.setClipRect(rect);
            m_Surface.paint(painter, rect);
        });
    }

    const QImage& image() const { return m_Image; }

    std::optional<QRect> changed; // the last rectangle presented
    int presents = 0;

private:
    QtFaceSurface& m_Surface;
    QImage m_Image;
};

// Paints every picture on a new QtFaceSurface: the picture as painting it whole
// makes it. Keeps what was set on it for the next.
class AfreshSurface : public FaceSurface {
public:
    AfreshSurface(QSize size, double dpr) : m_Size(size), m_Dpr(dpr) { renew(); }

    QImage image() const { return pictureOf(*m_Surface); }

    double widthTwips() const override { return m_Surface->widthTwips(); }
    double heightTwips() const override { return m_Surface->heightTwips(); }
    void setFont(const Font& font) override { m_Font = font; m_Surface->setFont(font); }
    void setBackColor(Colour colour) override { m_Back = colour; m_Surface->setBackColor(colour); }
    void setFillColor(Colour colour) override { m_Fill = colour; m_Surface->setFillColor(colour); }
    void setForeColor(Colour colour) override { m_Fore = colour; m_Surface->setForeColor(colour); }
    void setPenWidth(int pixels) override { m_Pen = pixels; m_Surface->setPenWidth(pixels); }
    void clear() override
    {
        renew();
        m_Surface->clear();
    }
    void startLayer() override { m_Surface->startLayer(); }
    void circle(TwipsPoint centre, std::int32_t radius) override { m_Surface->circle(centre, radius); }
    void line(TwipsPoint from, TwipsPoint to) override { m_Surface->line(from, to); }
    void point(TwipsPoint at) override { m_Surface->point(at); }
    TextExtent textExtent(const std::string& text) override { return m_Surface->textExtent(text); }
    void printText(TwipsPoint topLeft, const std::string& text) override { m_Surface->printText(topLeft, text); }
    void present() override { m_Surface->present(); }

private:
    void renew()
    {
        m_Surface = std::make_unique<QtFaceSurface>();
        m_Surface->setGeometry(m_Size, kTwips, kTwips, m_Dpr);
        if (m_Font)
            m_Surface->setFont(*m_Font);
        m_Surface->setBackColor(m_Back);
        m_Surface->setFillColor(m_Fill);
        m_Surface->setForeColor(m_Fore);
        m_Surface->setPenWidth(m_Pen);
    }

    QSize m_Size;
    double m_Dpr;
    std::unique_ptr<QtFaceSurface> m_Surface;
    std::optional<Font> m_Font;
    Colour m_Back = 0xFFFFFF;
    Colour m_Fill = 0xFFFFFF;
    Colour m_Fore = 0;
    int m_Pen = 1;
};

// The clock's port around a given surface.
class SurfaceView : public FakeClockView {
public:
    SurfaceView(FaceSurface& surface, QSize size) : m_Surface(surface), m_Size(size) {}
    FaceSurface& surface() override { return m_Surface; }
    ShapeMetrics shapeMetrics() const override
    {
        return {m_Size.width() * kTwips, m_Size.height() * kTwips, kTwips, kTwips, 0, 0};
    }

private:
    FaceSurface& m_Surface;
    QSize m_Size;
};

struct SurfaceCase {
    const char* name;
    QSize size; // device-independent pixels
    double dpr;
    bool round;
    bool countdown;

    friend void PrintTo(const SurfaceCase& c, std::ostream* out) { *out << c.name; }
};

// The first pixel where two images of one size differ, outside `except`.
std::optional<QPoint> firstDifference(const QImage& a, const QImage& b, const QRect& except = {})
{
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x] && !except.contains(x, y))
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

class QtFaceSurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

// Second by second across a minute (the read-out changes) and an hour in clock mode,
// across second changes of the read-out in countdown mode.
TEST_P(QtFaceSurfaceTest, EveryPictureIsAsPaintedAfreshAndChangesOnlyWhereItSays)
{
    const SurfaceCase& c = GetParam();
    QtFaceSurface kept;
    kept.setGeometry(c.size, kTwips, kTwips, c.dpr);
    WindowPicture window(kept);
    std::optional<QRect>& changed = window.changed;
    AfreshSurface afresh(c.size, c.dpr);

    FakeTimeSource time{at(10, 59, 50, 300)};
    SurfaceView keptView(kept, c.size);
    SurfaceView afreshView(afresh, c.size);
    CountingBeeper beeper;
    ClockSettings keptSettings;
    ClockSettings afreshSettings;
    ClockController keptClock(keptView, time, beeper, keptSettings);
    ClockController afreshClock(afreshView, time, beeper, afreshSettings);
    MemoryStore store;
    store.values = {{"Round", c.round ? "-1" : "0"}, {"Timer1", "5"}, {"SecColor", "255"}, {"HourColor", "16711680"}};
    const Font font{"DejaVu Sans", 9, false, false};
    keptClock.load(store, font);
    afreshClock.load(store, font);
    if (c.countdown) {
        keptClock.onMenuCommand(MenuCommand::Countdown1);
        afreshClock.onMenuCommand(MenuCommand::Countdown1);
    }
    ASSERT_EQ(firstDifference(window.image(), afresh.image()), std::nullopt) << "first picture";

    for (int second = 1; second <= 20; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        changed.reset();
        time.advance(1000);
        keptClock.onTick();
        afreshClock.onTick();
        // The window, repainted only where it was told, shows the picture afresh.
        ASSERT_TRUE(changed.has_value()) << "the hands moved, yet nothing was presented";
        ASSERT_EQ(window.image().size(), afresh.image().size());
        EXPECT_EQ(describe(firstDifference(window.image(), afresh.image())), "") << "differs from the picture afresh";
        // Far from the whole face: the rectangle of the hands that moved.
        if (second % 10 != 0) {
            EXPECT_LT(changed->width() * changed->height(), c.size.width() * c.size.height() / 2);
        }
    }

    // The same picture again presents nothing.
    const int presentsBefore = window.presents;
    keptClock.onResize();
    EXPECT_EQ(window.presents, presentsBefore);
}

INSTANTIATE_TEST_SUITE_P(Faces, QtFaceSurfaceTest,
    ::testing::Values(SurfaceCase{"RoundDefault", {185, 169}, 1, true, false},
        SurfaceCase{"RectangularDefault", {185, 169}, 1, false, false},
        SurfaceCase{"RoundEven", {200, 200}, 1, true, false},
        SurfaceCase{"RoundSmall", {40, 37}, 1, true, false},
        SurfaceCase{"RectangularWide", {501, 203}, 1, false, false},
        SurfaceCase{"RoundDpr2", {200, 200}, 2, true, false},
        SurfaceCase{"RectangularDpr15", {301, 257}, 1.5, false, false},
        SurfaceCase{"RoundDpr125", {185, 169}, 1.25, true, false},
        SurfaceCase{"RoundCountdown", {200, 200}, 1, true, true},
        SurfaceCase{"RectangularCountdownDpr15", {185, 169}, 1.5, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtFaceSurfaceSettingsTest, ANewFontColourOrSizeRepaintsTheWholeFace)
{
    QtFaceSurface surface;
    surface.setGeometry({100, 100}, kTwips, kTwips, 1);
    std::optional<QRect> changed;
    surface.setPresentedCallback([&](const QRect& rect) { changed = rect; });
    const auto picture = [&surface] {
        surface.clear();
        surface.printText({300, 300}, "12");
        surface.startLayer();
        surface.line({750, 750}, {750, 150});
        surface.present();
    };
    surface.setFont({"DejaVu Sans", 9, false, false});
    picture();
    EXPECT_EQ(changed, QRect(0, 0, 100, 100));

    changed.reset();
    picture();
    EXPECT_EQ(changed, std::nullopt) << "the same picture again";

    const auto changes = [&](const char* what, const std::function<void()>& change) {
        SCOPED_TRACE(what);
        changed.reset();
        change();
        picture();
        EXPECT_EQ(changed, std::optional(QRect(QPoint(0, 0), surface.deviceSize())));
    };
    changes("font", [&] { surface.setFont({"DejaVu Serif", 12, true, false}); });
    changes("back colour", [&] { surface.setBackColor(0x00FF00); });
    changes("size", [&] { surface.setGeometry({120, 90}, kTwips, kTwips, 1); });
    EXPECT_EQ(surface.deviceSize(), QSize(120, 90));
}

// A repaint within the circle's inside fills rather than draws the circle; beside
// the ring it must draw it, or the ring's antialiased inner edge comes out wrong.
TEST(QtFaceSurfaceCircleTest, RepaintsNearTheRingAreAsPaintedAfresh)
{
    const QSize size(100, 100);
    for (const double dpr : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE("device pixel ratio " + std::to_string(dpr));
        QtFaceSurface kept;
        kept.setGeometry(size, kTwips, kTwips, dpr);
        WindowPicture window(kept);
        AfreshSurface afresh(size, dpr);
        // A ring of radius 40 px and pen 4 px about (50, 50), so its inside ends 38 px
        // out; a short mark on the level whose end lies `gap` pixels within that.
        const auto picture = [](FaceSurface& surface, int gap) {
            surface.setBackColor(0xC0C0C0);
            surface.setFillColor(0x00FFFF);
            surface.clear();
            surface.setPenWidth(4);
            surface.setForeColor(0x000000);
            surface.circle({750, 750}, 600);
            surface.setPenWidth(1);
            surface.setForeColor(0x0000FF);
            const std::int32_t end = 750 + (38 - gap) * static_cast<std::int32_t>(kTwips);
            surface.line({end - 45, 750}, {end, 750});
            surface.startLayer();
            surface.present();
        };
        for (int gap = 12; gap >= 0; --gap) {
            SCOPED_TRACE("gap " + std::to_string(gap));
            picture(kept, gap);
            picture(afresh, gap);
            EXPECT_EQ(describe(firstDifference(window.image(), afresh.image())), "");
        }
    }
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
    QtFaceSurface surface;
    surface.setGeometry(c.size, kTwips, kTwips, c.dpr);
    SurfaceView view(surface, c.size);
    FakeTimeSource time{c.time};
    CountingBeeper beeper;
    ClockSettings settings;
    ClockController clock(view, time, beeper, settings);
    MemoryStore store;
    // White face without a ring; red second hand, blue minute hand, green hour hand.
    store.values = {{"Round", "0"}, {"BackColor", "16777215"}, {"SecColor", "255"}, {"MinColor", "16711680"},
        {"HourColor", "65280"}};
    clock.load(store, Font{"DejaVu Sans", 9, false, false});

    const QImage image = pictureOf(surface);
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
