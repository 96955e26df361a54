/*
 * Opens the settings dialog and drives it with mouse and key events on its named child widgets,
 * then checks both what it shows and what it leaves in the settings. The fixture's show() runs
 * exec() with a callback that acts while the dialog is open; each callback ends by closing it,
 * since exec() returns only then. Checks inside a callback read live widgets, and checks after it
 * read the stored settings and the requests the fake pickers recorded.
 */
#include "DialogDriver.h"
#include "SampleSettings.h"
#include "platform/widgets/QtColour.h"
#include "platform/widgets/ScreenTwips.h"
#include "settings/ContrastColour.h"
#include "settings/SettingsDialogLayout.h"
#include "settings/widgets/SettingsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace maruclock::test {
namespace {

// Index i means the same swatch here, in swatchColours() and in the caption and picked-colour
// arrays of the tests, so a change of order has to be made in all of them.
const char* const kSwatchNames[] = {"lblColor0", "lblColor1", "lblColor2", "lblColor3", "lblColor4", "lblColor5"};

// The swatch colours in dialog order.
std::vector<Colour> swatchColours(const ClockSettings& s)
{
    return {s.colours.edge, s.colours.fore, s.colours.back, s.colours.hourHand, s.colours.minuteHand, s.colours.secondHand};
}

// Keys go to the control with the focus, as the user's would, and reach the dialog
// when that control leaves them alone.
void press(QDialog& dialog, Qt::Key key)
{
    // focusWidget() is null while no child has been given the focus, and the key then goes to the
    // dialog itself.
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
}

// A click on one of the scroll bar's arrows (SC_ScrollBarAddLine or SubLine).
void clickArrow(QScrollBar& bar, QStyle::SubControl arrow)
{
    const QRect area = scrollBarPart(bar, arrow);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, area.center());
}

void clickOK(QDialog& dialog)
{
    QTest::mouseClick(&child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // Builds a new dialog over the fixture's settings on each call, so a second show() in a test
    // starts from what the first one stored. The dialog is a temporary that dies when exec()
    // returns; references to its widgets must not leave the callback.
    bool show(const std::function<void(QDialog&)>& whileOpen)
    {
        return whileModal<bool>([this] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, whileOpen);
    }

    ClockSettings settings = distinctSettings();
    // Answers queued in colours and fonts are used up one per double-click, and an empty queue
    // acts as a cancelled picker. The value each picker was opened with is kept in coloursAsked
    // and fontsAsked.
    FakePickers pickers;
};

TEST_F(SettingsDialogTest, IsAFixedModalDialogWithItsControlsAtTheirDesignPlaces)
{
    show([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("設定"));
        EXPECT_TRUE(d.isModal());
        const Qt::WindowFlags flags = d.windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

        // At the offscreen platform's 96 DPI, 15 twips to the pixel: 6060 x 4965 twips.
        const TwipsPerPixel tpp = twipsPerPixel(d);
        // The pixel sizes below are worked out for 15 twips to the pixel, so at another scale they
        // would mean nothing and the checks stop here.
        ASSERT_EQ(tpp.x, 15);
        ASSERT_EQ(tpp.y, 15);
        EXPECT_EQ(d.size(), QSize(404, 331));
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        // Centred as a client area of this size; the frame around it may shift it by
        // its own thickness.
        const QPoint offCentre = d.frameGeometry().center() - d.screen()->geometry().center();
        EXPECT_LE(std::abs(offCentre.x()), 4) << offCentre.x();
        EXPECT_LE(std::abs(offCentre.y()), 4) << offCentre.y();

        // Every control at its box of the dialog's own layout table.
        for (const ControlPlacement& p : kSettingsDialogLayout) {
            const std::string name(p.name);
            const QWidget& control = child<QWidget>(d, name.c_str());
            // An empty frame in the table stands for the widget named frmSet. geometry() is
            // relative to the parent, so a box only means something once the parent is known to be
            // right.
            const QString frame = p.frame.empty() ? QStringLiteral("frmSet") : QString::fromStdString(std::string(p.frame));
            EXPECT_EQ(control.parentWidget()->objectName(), frame) << name;
            EXPECT_EQ(control.geometry(), toPixels(p.box, tpp)) << name;
        }
        // 225, 300, 840 x 315 twips.
        EXPECT_EQ(child<QWidget>(d, "lblColor0").geometry(), QRect(15, 20, 56, 21));
        d.reject();
    });
}

TEST_F(SettingsDialogTest, ShowsTheSettingsInItsControls)
{
    show([this](QDialog& d) {
        EXPECT_EQ(child<QGroupBox>(d, "fraColor").title(), QStringLiteral("配色"));
        EXPECT_EQ(child<QGroupBox>(d, "fraFont").title(), QStringLiteral("フォント"));
        EXPECT_EQ(child<QGroupBox>(d, "fraTime").title(), QStringLiteral("タイマー(分)"));

        const QString captions[] = {QStringLiteral("縁色"), QStringLiteral("前景色"), QStringLiteral("背景色"),
            QStringLiteral("時針"), QStringLiteral("分針"), QStringLiteral("秒針")};
        const std::vector<Colour> colours = swatchColours(settings);
        for (int i = 0; i < 6; ++i) {
            const QLabel& swatch = child<QLabel>(d, kSwatchNames[i]);
            EXPECT_EQ(swatch.text(), captions[i]) << i;
            EXPECT_EQ(swatch.alignment(), Qt::AlignCenter) << i;
            // A child label paints its Window colour only with autoFillBackground on; without it
            // the palette could be right and the swatch still show nothing.
            EXPECT_TRUE(swatch.autoFillBackground()) << i;
            EXPECT_EQ(swatch.palette().color(QPalette::Window), toQColor(colours[i])) << i;
            EXPECT_EQ(swatch.palette().color(QPalette::WindowText), toQColor(contrastColour(colours[i]))) << i;
        }

        const QLabel& sample = child<QLabel>(d, "lblFont");
        EXPECT_EQ(sample.text(), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"));
        EXPECT_EQ(sample.font().family(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(sample.font().pointSizeF(), 13);
        EXPECT_TRUE(sample.font().bold());
        EXPECT_FALSE(sample.font().italic());

        const int lengths[] = {5, 0, 60};
        for (int i = 0; i < 3; ++i) {
            const std::string index = std::to_string(i);
            const QScrollBar& bar = child<QScrollBar>(d, ("hsbTimer" + index).c_str());
            EXPECT_EQ(bar.orientation(), Qt::Horizontal);
            EXPECT_EQ(bar.minimum(), 0);
            EXPECT_EQ(bar.maximum(), 60);
            // Tracking makes the bar report its value during a drag and not just at release, which
            // the label needs to follow the thumb.
            EXPECT_TRUE(bar.hasTracking());
            EXPECT_EQ(bar.value(), lengths[i]);
            const QLabel& label = child<QLabel>(d, ("lblTimer" + index).c_str());
            EXPECT_EQ(label.text(), QString::number(lengths[i]));
            EXPECT_EQ(label.alignment(), Qt::AlignRight | Qt::AlignVCenter);
        }

        EXPECT_EQ(child<QLabel>(d, "Label1").text(), QStringLiteral("経過時の表示"));
        EXPECT_EQ(child<QLineEdit>(d, "txtCaption").text(), QStringLiteral("お茶の時間です"));
        const QCheckBox& beep = child<QCheckBox>(d, "chkBeep");
        EXPECT_EQ(beep.text(), QStringLiteral("ビープで時報"));
        EXPECT_TRUE(beep.isChecked());
        EXPECT_EQ(child<QPushButton>(d, "cmdOK").text(), QStringLiteral("OK"));
        EXPECT_TRUE(child<QPushButton>(d, "cmdOK").isDefault());
        EXPECT_EQ(child<QPushButton>(d, "cmdCancel").text(), QStringLiteral("キャンセル"));
        d.reject();
    });
}

TEST_F(SettingsDialogTest, SampleShowsSizesNoFontCanHaveAtTheNearerEnd)
{
    // QFont does not accept a point size of zero or less, so 0 and -12 are shown as 1 point, while
    // 100000 stops at 500. Each dialog is rejected, as only the display matters here.
    for (const auto& [stored, shown] : {std::pair{0, 1.0}, std::pair{-12, 1.0}, std::pair{100000, 500.0}}) {
        settings.font.points = stored;
        show([shown = shown](QDialog& d) {
            EXPECT_EQ(child<QLabel>(d, "lblFont").font().pointSizeF(), shown);
            d.reject();
        });
    }
}

TEST_F(SettingsDialogTest, EnterWithoutAChangeConfirmsAndStoresTheSameValues)
{
    const bool confirmed = show([](QDialog& d) {
        // A line edit does not use up Return, so the key travels on to the dialog, which presses
        // its default button, cmdOK.
        child<QLineEdit>(d, "txtCaption").setFocus();
        press(d, Qt::Key_Return);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(settings, distinctSettings());
}

TEST_F(SettingsDialogTest, CancelEscapeAndTheCloseBoxReturnFalseAndChangeNothing)
{
    // Three separate ways out have to end in the same rejection: the button's click, QDialog's own
    // handling of Escape, and a close event, which QDialog turns into reject().
    const std::pair<const char*, std::function<void(QDialog&)>> closers[] = {
        {"Cancel", [](QDialog& d) { QTest::mouseClick(&child<QPushButton>(d, "cmdCancel"), Qt::LeftButton); }},
        {"Escape", [](QDialog& d) { press(d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    for (const auto& [how, close] : closers) {
        settings = distinctSettings();
        pickers.colours = {QColor(Qt::red)};
        pickers.fonts = {QFont(QStringLiteral("DejaVu Sans"), 20)};
        const bool confirmed = show([&close](QDialog& d) {
            // Edit every control first.
            QTest::mouseDClick(&child<QLabel>(d, "lblColor2"), Qt::LeftButton);
            QTest::mouseDClick(&child<QLabel>(d, "lblFont"), Qt::LeftButton);
            clickArrow(child<QScrollBar>(d, "hsbTimer0"), QStyle::SC_ScrollBarAddLine);
            QLineEdit& caption = child<QLineEdit>(d, "txtCaption");
            caption.setFocus();
            QTest::keyClicks(&caption, QStringLiteral("!"));
            QTest::mouseClick(&child<QCheckBox>(d, "chkBeep"), Qt::LeftButton);
            // The box starts checked, so this proves the click got through; without it, unchanged
            // settings at the end could just mean that no edit happened.
            EXPECT_FALSE(child<QCheckBox>(d, "chkBeep").isChecked());
            close(d);
        });
        EXPECT_FALSE(confirmed) << how;
        EXPECT_EQ(settings, distinctSettings()) << how;
        EXPECT_TRUE(pickers.colours.empty() && pickers.fonts.empty()) << how << ": the pickers were not reached";
    }
}

TEST_F(SettingsDialogTest, AnAlarmTextLongerThanALineEditsDefaultLimitIsEditedWhole)
{
    // QLineEdit stops at 32767 characters unless told otherwise, and this text has 40003. A dialog
    // that kept the default would cut the end off and store the shortened text.
    const std::string longText = std::string(40'000, 'a') + "end";
    settings.alarmText = longText;
    show([](QDialog& d) {
        QLineEdit& caption = child<QLineEdit>(d, "txtCaption");
        caption.setFocus();
        // End puts the caret behind the last character, so Backspace removes the d of "end" and
        // the typed mark gives "en!" at the same total length.
        QTest::keyClick(&caption, Qt::Key_End);
        QTest::keyClick(&caption, Qt::Key_Backspace);
        QTest::keyClicks(&caption, QStringLiteral("!"));
        clickOK(d);
    });
    EXPECT_EQ(settings.alarmText.size(), longText.size());
    // Comparing inside EXPECT_TRUE keeps two 40003-character strings out of the failure message.
    EXPECT_TRUE(settings.alarmText == std::string(40'000, 'a') + "en!");
}

TEST_F(SettingsDialogTest, ScrollBarUpdatesItsLabelAtOnceAndOkStoresIt)
{
    show([](QDialog& d) {
        QScrollBar& bar = child<QScrollBar>(d, "hsbTimer1");
        const QLabel& label = child<QLabel>(d, "lblTimer1");

        clickArrow(bar, QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(label.text(), QStringLiteral("1"));
        clickArrow(bar, QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(label.text(), QStringLiteral("2"));

        // Dragging the thumb: the label follows before the button is released.
        bar.setSliderDown(true);
        // While the slider is down, a new position becomes the bar's value at once only if
        // tracking is on; otherwise the label would still show 2 here.
        bar.setSliderPosition(42);
        EXPECT_EQ(label.text(), QStringLiteral("42"));
        bar.setSliderPosition(17);
        EXPECT_EQ(label.text(), QStringLiteral("17"));
        bar.setSliderDown(false);

        clickOK(d);
    });
    EXPECT_EQ(settings.countdownMinutes[1], 17);
    EXPECT_EQ(settings.countdownMinutes[0], 5);
}

TEST_F(SettingsDialogTest, LengthTheScrollBarCannotHoldSurvivesOkUntilItsBarIsMoved)
{
    // All three lie outside 0 to 60. The bar rests at its nearer end while the label shows the
    // stored number, so 75 gives position 60 and label 75.
    settings.countdownMinutes[0] = 75;
    settings.countdownMinutes[1] = -3;
    settings.countdownMinutes[2] = 61;
    const ClockSettings stored = settings;
    EXPECT_TRUE(show([](QDialog& d) {
        const char* labels[] = {"75", "-3", "61"};
        const int positions[] = {60, 0, 60};
        for (int i = 0; i < 3; ++i) {
            const std::string index = std::to_string(i);
            EXPECT_EQ(child<QScrollBar>(d, ("hsbTimer" + index).c_str()).value(), positions[i]);
            EXPECT_EQ(child<QLabel>(d, ("lblTimer" + index).c_str()).text(), QString::fromLatin1(labels[i]));
        }
        clickOK(d);
    }));
    EXPECT_EQ(settings, stored);

    EXPECT_TRUE(show([](QDialog& d) {
        // The step starts from the bar's position, not from the stored length: 60 - 1 = 59, where
        // 75 - 1 would have given 74.
        clickArrow(child<QScrollBar>(d, "hsbTimer0"), QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(child<QLabel>(d, "lblTimer0").text(), QStringLiteral("59"));
        clickOK(d);
    }));
    EXPECT_EQ(settings.countdownMinutes[0], 59);
    EXPECT_EQ(settings.countdownMinutes[1], -3);
    EXPECT_EQ(settings.countdownMinutes[2], 61);
}

TEST_F(SettingsDialogTest, DoubleClickOnASwatchPicksItsColourStartingFromIt)
{
    const std::vector<Colour> picked = {0x0000FF, 0xFFFFFF, 0x202020, 0x00FFFF, 0x808080, 0x818181};
    for (const Colour colour : picked)
        pickers.colours.push_back(toQColor(colour));
    EXPECT_TRUE(show([&picked](QDialog& d) {
        for (int i = 0; i < 6; ++i) {
            QLabel& swatch = child<QLabel>(d, kSwatchNames[i]);
            QTest::mouseDClick(&swatch, Qt::LeftButton);
            EXPECT_EQ(swatch.palette().color(QPalette::Window), toQColor(picked[i])) << i;
            EXPECT_EQ(swatch.palette().color(QPalette::WindowText), toQColor(contrastColour(picked[i]))) << i;
        }
        // The picker cancelled: the swatch keeps its colour.
        QTest::mouseDClick(&child<QLabel>(d, "lblColor0"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(d, "lblColor0").palette().color(QPalette::Window), toQColor(picked[0]));
        clickOK(d);
    }));

    const std::vector<Colour> original = swatchColours(distinctSettings());
    ASSERT_EQ(pickers.coloursAsked.size(), 7u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pickers.coloursAsked[i], toQColor(original[i])) << i;
    // By then lblColor0 had its new colour, so the picker starts from the edited value and not
    // from the stored one.
    EXPECT_EQ(pickers.coloursAsked[6], toQColor(picked[0]));
    EXPECT_EQ(swatchColours(settings), picked);
}

TEST_F(SettingsDialogTest, DoubleClickOnTheSamplePicksTheFontAndOkRoundsItsSize)
{
    QFont chosen(QStringLiteral("DejaVu Sans"));
    // A half point shows the difference between the sample, which keeps 10.5, and the stored whole
    // number, which becomes 10 by rounding a tie to the even neighbour.
    chosen.setPointSizeF(10.5);
    chosen.setItalic(true);
    pickers.fonts = {chosen};
    EXPECT_TRUE(show([](QDialog& d) {
        QLabel& sample = child<QLabel>(d, "lblFont");
        QTest::mouseDClick(&sample, Qt::LeftButton);
        EXPECT_EQ(sample.font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(sample.font().pointSizeF(), 10.5);
        EXPECT_FALSE(sample.font().bold());
        EXPECT_TRUE(sample.font().italic());
        // The picker cancelled: the sample keeps the font.
        QTest::mouseDClick(&sample, Qt::LeftButton);
        EXPECT_EQ(sample.font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(sample.font().pointSizeF(), 10.5);
        clickOK(d);
    }));

    ASSERT_EQ(pickers.fontsAsked.size(), 2u);
    const QFont& first = pickers.fontsAsked[0];
    EXPECT_EQ(first.family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(first.pointSizeF(), 13);
    EXPECT_TRUE(first.bold());
    EXPECT_FALSE(first.italic());

    ClockSettings expected = distinctSettings();
    expected.font.family = "DejaVu Sans";
    expected.font.points = 10;
    expected.font.bold = false;
    expected.font.italic = true;
    EXPECT_EQ(settings, expected);
}

} // namespace
} // namespace maruclock::test
