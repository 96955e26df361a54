// The settings dialog on a real X server with a window manager (run under
// scripts/with-xvfb --wm): what the user sees and how the window manager treats it.
// Leaves the screen as settings-dialog.png in the working directory, and with the
// first countdown bar focused from the keyboard as settings-dialog-keyboard.png.
#include "DialogDriver.h"
#include "platform/widgets/QtColour.h"
#include "settings/ContrastColour.h"
#include "settings/widgets/SettingsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextLayout>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace maruclock::test {
namespace {

ClockSettings shownSettings()
{
    ClockSettings s;
    s.colours.edge = 0x00FFFF; // yellow
    s.colours.fore = 0x000000;
    s.colours.back = 0xFFFFFF;
    s.colours.hourHand = 0x800000; // navy
    s.colours.minuteHand = 0x008000;
    s.colours.secondHand = 0x0000FF;
    s.font.family = "IPAGothic";
    s.font.points = 14;
    s.countdownMinutes[0] = 5;
    s.countdownMinutes[1] = 75; // beyond the scroll bar
    s.countdownMinutes[2] = 60;
    s.alarmText = "時間になりました";
    s.hourlyChime = true;
    return s;
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10'000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString windowProperty(const QWidget& window, const char* property)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(property)});
}

// The Motif window manager hints: flags, functions, decorations, ...
constexpr unsigned kMwmFuncAll = 1u << 0;
constexpr unsigned kMwmFuncMinimize = 1u << 3;
constexpr unsigned kMwmFuncMaximize = 1u << 4;
constexpr unsigned kMwmFuncClose = 1u << 5;
constexpr unsigned kMwmDecorAll = 1u << 0;
constexpr unsigned kMwmDecorTitle = 1u << 3;
constexpr unsigned kMwmDecorMinimize = 1u << 5;
constexpr unsigned kMwmDecorMaximize = 1u << 6;

std::vector<unsigned> motifHints(const QWidget& window)
{
    // xprop prints "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x2a, 0x0, 0x0".
    const QString printed = windowProperty(window, "_MOTIF_WM_HINTS");
    std::vector<unsigned> values;
    const qsizetype equals = printed.indexOf(QLatin1Char('='));
    if (equals < 0)
        return values;
    for (const QString& field : printed.mid(equals + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const unsigned value = field.trimmed().toUInt(&ok, 0);
        if (ok)
            values.push_back(value);
    }
    return values;
}

// Waits until the window manager has framed the dialog and the screen shows what
// the dialog paints. The frame is asked of the X server, not Qt: on a loaded
// machine Qt can keep the frame margins it read before the window was reparented.
void waitUntilManaged(QDialog& dialog)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return windowProperty(dialog, "_NET_FRAME_EXTENTS").contains(QLatin1Char('=')); }, 8000))
        << "the window manager gave the dialog no frame";
    const auto onScreen = [&] {
        const QRect area = dialog.geometry();
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        return screen == dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(QTest::qWaitFor(onScreen, 8000)) << "the screen does not show the dialog as it paints itself";
}

// Manhattan distance in RGB.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Glyph 0 is the font's "missing glyph" box.
int missingGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            missing += glyph == 0 ? 1 : 0;
    }
    return missing;
}

// The close box: asks the window manager to close the window, as its button does.
void pressCloseBox(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atom->atom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // from a pager, the user's own request
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

TEST(SettingsDialogOnScreenTest, ShowsReadableJapaneseAndSwatchColoursAndIsTreatedAsAFixedDialog)
{
    ClockSettings settings = shownSettings();
    FakePickers pickers;
    const bool confirmed = whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [](QDialog& d) {
        waitUntilManaged(d);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_TRUE(screen.save(QStringLiteral("settings-dialog.png")));

        // Every Japanese text has a glyph for each of its characters in the font it is drawn in.
        for (const QLabel* label : d.findChildren<QLabel*>())
            EXPECT_EQ(missingGlyphs(label->text(), label->font()), 0) << label->objectName().toStdString();
        for (const QGroupBox* frame : d.findChildren<QGroupBox*>())
            EXPECT_EQ(missingGlyphs(frame->title(), frame->font()), 0) << frame->objectName().toStdString();
        const QCheckBox& beep = child<QCheckBox>(d, "chkBeep");
        EXPECT_EQ(missingGlyphs(beep.text(), beep.font()), 0);
        const QPushButton& cancel = child<QPushButton>(d, "cmdCancel");
        EXPECT_EQ(missingGlyphs(cancel.text(), cancel.font()), 0);

        // The swatches on the screen: their colour inside a dark single-line border,
        // and the caption drawn in the readable colour.
        const Colour colours[] = {0x00FFFF, 0x000000, 0xFFFFFF, 0x800000, 0x008000, 0x0000FF};
        for (int i = 0; i < 6; ++i) {
            const QLabel& swatch = child<QLabel>(d, ("lblColor" + std::to_string(i)).c_str());
            const QRect r(swatch.mapToGlobal(QPoint(0, 0)), swatch.size());
            const QColor inside = screen.pixelColor(r.topLeft() + QPoint(3, 3));
            EXPECT_EQ(inside, toQColor(colours[i])) << i << ": " << inside.name().toStdString();
            EXPECT_EQ(screen.pixel(r.left(), r.center().y()), swatch.palette().color(QPalette::Shadow).rgb()) << i;
            // Smoothed glyph edges blend into the background; count the pixels at
            // least three quarters of the way to the text colour.
            const QColor text = toQColor(contrastColour(colours[i]));
            const int full = distance(text, toQColor(colours[i]));
            int textPixels = 0;
            for (int y = r.top() + 2; y < r.bottom() - 1; ++y) {
                for (int x = r.left() + 2; x < r.right() - 1; ++x)
                    textPixels += 4 * distance(screen.pixelColor(x, y), text) <= full ? 1 : 0;
            }
            EXPECT_GE(textPixels, 20) << i;
        }

        // Centred on the screen, out of the task bar, and neither minimisable nor
        // maximisable, but closable.
        const QPoint offCentre = d.frameGeometry().center() - d.screen()->geometry().center();
        EXPECT_LE(std::abs(offCentre.x()), 20) << offCentre.x();
        EXPECT_LE(std::abs(offCentre.y()), 20) << offCentre.y();
        EXPECT_TRUE(windowProperty(d, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
        // What the dialog asks of any window manager: a title and a close box, no
        // minimise or maximise box (openbox keeps its minimise button regardless).
        const std::vector<unsigned> motif = motifHints(d);
        ASSERT_GE(motif.size(), 3u);
        EXPECT_EQ(motif[0] & 3u, 3u); // functions and decorations are given
        EXPECT_EQ(motif[1] & (kMwmFuncAll | kMwmFuncMinimize | kMwmFuncMaximize), 0u);
        EXPECT_NE(motif[1] & kMwmFuncClose, 0u);
        EXPECT_EQ(motif[2] & (kMwmDecorAll | kMwmDecorMinimize | kMwmDecorMaximize), 0u);
        EXPECT_NE(motif[2] & kMwmDecorTitle, 0u);
        // And what openbox made of it: a fixed size cannot be resized or maximised.
        const QString actions = windowProperty(d, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << actions.toStdString();
        EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE"))) << actions.toStdString();
        EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) << actions.toStdString();

        pressCloseBox(d);
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(settings, shownSettings());
}

// Keys through the X server, as the user's come.
void keys(const QStringList& names)
{
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + names);
}

TEST(SettingsDialogOnScreenTest, KeysFromTheXServerReachThePickersAndTheBarsAndEnterConfirms)
{
    ClockSettings settings = shownSettings();
    FakePickers pickers;
    const bool confirmed = whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [&](QDialog& d) {
        waitUntilManaged(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        // The first swatch has the focus: Space opens its picker (which cancels).
        keys({QStringLiteral("space")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return pickers.coloursAsked.size() == 1; }, 5000));
        // Seven tabs on, the first bar; Right lengthens its countdown.
        keys(QStringList(7, QStringLiteral("Tab")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &child<QScrollBar>(d, "hsbTimer0"); }, 5000));
        keys({QStringLiteral("Right"), QStringLiteral("Right")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(d, "lblTimer0").text() == QStringLiteral("7"); }, 5000));
        // The focused bar, for a look: settings-dialog-keyboard.png.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("settings-dialog-keyboard.png")));
        keys({QStringLiteral("Return")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 5000)) << "Enter did not close the dialog";
    });
    EXPECT_TRUE(confirmed);
    ClockSettings expected = shownSettings();
    expected.countdownMinutes[0] = 7;
    EXPECT_EQ(settings, expected);
}

TEST(SettingsDialogOnScreenTest, EnterAtOnceIsOkThoughTheFirstSwatchHasTheFocus)
{
    ClockSettings settings = shownSettings();
    FakePickers pickers;
    const bool confirmed = whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [&](QDialog& d) {
        waitUntilManaged(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_EQ(QApplication::focusWidget(), &child<QLabel>(d, "lblColor0"));
        keys({QStringLiteral("Return")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible() || !pickers.coloursAsked.empty(); }, 5000));
        EXPECT_TRUE(pickers.coloursAsked.empty()) << "Enter opened the colour picker";
        if (d.isVisible()) {
            ADD_FAILURE() << "Enter did not close the dialog";
            d.reject();
        }
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(settings, shownSettings());
}

TEST(SettingsDialogOnScreenTest, LabelFollowsTheThumbWhileItIsDragged)
{
    ClockSettings settings = shownSettings();
    FakePickers pickers;
    int dragged = -1;
    const bool confirmed = whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [&dragged](QDialog& d) {
        waitUntilManaged(d);
        QScrollBar& bar = child<QScrollBar>(d, "hsbTimer0");
        const QLabel& label = child<QLabel>(d, "lblTimer0");
        const QRect thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
        const QPoint from = bar.mapToGlobal(thumb.center());

        const auto xdotool = [](const QStringList& arguments) { run(QStringLiteral("xdotool"), arguments); };
        xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar.isSliderDown(); }, 5000));
        xdotool({QStringLiteral("mousemove"), QString::number(from.x() + 120), QString::number(from.y())});
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() != 5; }, 5000));
        // Still held: the label already shows where the thumb is.
        EXPECT_TRUE(bar.isSliderDown());
        EXPECT_EQ(label.text(), QString::number(bar.value()));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isSliderDown(); }, 5000));
        dragged = bar.value();
        EXPECT_EQ(label.text(), QString::number(dragged));
        QTest::mouseClick(&child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_GT(dragged, 5);
    EXPECT_EQ(settings.countdownMinutes[0], dragged);
    EXPECT_EQ(settings.countdownMinutes[1], 75);
}

} // namespace
} // namespace maruclock::test
