// The settings dialog used with the keyboard alone, and what assistive technology
// is told about it, on Qt's offscreen platform.
#include "DialogDriver.h"
#include "SampleSettings.h"
#include "platform/widgets/QtColour.h"
#include "settings/ContrastColour.h"
#include "settings/widgets/BorderedLabel.h"
#include "settings/widgets/SettingsDialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>

namespace maruclock::test {
namespace {

// The tab stops in order, from the first focus on.
const char* const kTabOrder[] = {"lblColor0", "lblColor1", "lblColor2", "lblColor3", "lblColor4", "lblColor5",
    "lblFont", "hsbTimer0", "hsbTimer1", "hsbTimer2", "txtCaption", "chkBeep", "cmdOK", "cmdCancel"};

// A missing focus gives the text "(none)", so a comparison fails with a readable message instead
// of dereferencing null.
QString focusName(QDialog& dialog)
{
    return dialog.focusWidget() != nullptr ? dialog.focusWidget()->objectName() : QStringLiteral("(none)");
}

// Keys go to the control with the focus, as the user's would.
void press(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // With no focused control the key goes to the dialog itself, so keyClick gets a valid widget.
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key, modifiers);
}

// Tabs from the first focus to the named control; false when it is no tab stop.
bool tabTo(QDialog& dialog, const char* name)
{
    // The name is compared before Tab is pressed, so no key is sent when the focus is already
    // there. From lblColor0, cmdCancel takes 13 tabs and is matched on the 14th and last pass. The
    // walk starts from wherever the focus stands, so a test can call this several times in one
    // dialog.
    for (std::size_t tabs = 0; tabs < std::size(kTabOrder); ++tabs) {
        if (focusName(dialog) == QLatin1String(name))
            return true;
        press(dialog, Qt::Key_Tab);
    }
    return false;
}

// Qt keeps ownership of the interface, so callers must not delete it. qFatal ends the process,
// which is why the dereference below it cannot meet null.
QAccessibleInterface& accessible(QWidget& widget)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&widget);
    if (found == nullptr)
        qFatal("%s has no accessible interface", qPrintable(widget.objectName()));
    return *found;
}

QString accessibleName(QWidget& widget)
{
    return accessible(widget).text(QAccessible::Name);
}

// Holds the settings and the scripted pickers that the dialog works on. A test changes them before
// show, acts on the controls inside the callback, and checks what was stored after show has
// returned.
class KeyboardTest : public ::testing::Test {
protected:
    bool show(const std::function<void(QDialog&)>& whileOpen)
    {
        // The dialog is a temporary that is destroyed when this expression ends, so references to
        // its controls must not be kept past the callback.
        return whileModal<bool>([this] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, whileOpen);
    }

    ClockSettings settings = distinctSettings();
    FakePickers pickers;
};

TEST_F(KeyboardTest, TabVisitsEveryControlTopToBottomAndLeftToRightFromTheFirstSwatch)
{
    show([](QDialog& d) {
        EXPECT_EQ(focusName(d), QStringLiteral("lblColor0")) << "first focus";
        // The first pass checks the starting focus, and the Tab at the end of the last pass leaves
        // cmdCancel, which is what brings the focus back to lblColor0.
        for (const char* expected : kTabOrder) {
            EXPECT_EQ(focusName(d), QLatin1String(expected));
            press(d, Qt::Key_Tab);
        }
        EXPECT_EQ(focusName(d), QStringLiteral("lblColor0")) << "Tab goes round";
        // Qt reports Shift+Tab as the separate key Backtab with the Shift modifier, so both are
        // sent.
        press(d, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusName(d), QStringLiteral("cmdCancel"));
        // exec blocks until the dialog closes, so a callback that has nothing to confirm must
        // still end it.
        d.reject();
    });
}

// One key on countdown bar 2 (Timer2), from a stored length, then Enter.
struct BarKeyCase {
    const char* name;
    Qt::Key key;
    std::int16_t stored;
    std::int16_t chosen; // shown at once and stored by Enter
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BarKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CountdownBarKeyTest : public KeyboardTest, public ::testing::WithParamInterface<BarKeyCase> {};

TEST_P(CountdownBarKeyTest, KeyMovesTheBarItsLabelFollowsAndEnterStoresIt)
{
    const BarKeyCase c = GetParam();
    settings.countdownMinutes[1] = c.stored;
    const bool confirmed = show([&c](QDialog& d) {
        // A failed ASSERT leaves the callback alone, not the test, so the checks after show still
        // run.
        ASSERT_TRUE(tabTo(d, "hsbTimer1"));
        press(d, c.key);
        // The label, the bar and the accessible value must agree after the key. Steps count from
        // the position shown, not from the stored length: with 75 stored the bar stands at 60, so
        // Left gives 59 and not 74, and with -3 stored it stands at 0, so Up gives 1.
        EXPECT_EQ(child<QLabel>(d, "lblTimer1").text(), QString::number(c.chosen));
        EXPECT_EQ(child<QScrollBar>(d, "hsbTimer1").value(), c.chosen);
        EXPECT_EQ(accessible(child<QScrollBar>(d, "hsbTimer1")).valueInterface()->currentValue().toInt(), c.chosen);
        press(d, Qt::Key_Return);
    });
    EXPECT_TRUE(confirmed) << "Enter on a bar is OK";
    // Comparing the whole struct also shows that Enter left the other fields alone, including the
    // two other countdowns.
    ClockSettings expected = distinctSettings();
    expected.countdownMinutes[1] = c.chosen;
    EXPECT_EQ(settings, expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, CountdownBarKeyTest,
    ::testing::Values(BarKeyCase{"LeftLowers", Qt::Key_Left, 30, 29}, BarKeyCase{"RightRaises", Qt::Key_Right, 30, 31},
        BarKeyCase{"UpRaises", Qt::Key_Up, 30, 31}, BarKeyCase{"DownLowers", Qt::Key_Down, 30, 29},
        BarKeyCase{"PageUpRaisesByOne", Qt::Key_PageUp, 30, 31},
        BarKeyCase{"PageDownLowersByOne", Qt::Key_PageDown, 30, 29},
        BarKeyCase{"HomeGoesToZero", Qt::Key_Home, 30, 0}, BarKeyCase{"EndGoesToSixty", Qt::Key_End, 30, 60},
        BarKeyCase{"LeftStopsAtZero", Qt::Key_Left, 0, 0}, BarKeyCase{"PageUpStopsAtSixty", Qt::Key_PageUp, 60, 60},
        // A stored length beyond the bar (shown at 60 or 0) is replaced by any key,
        // also one that leaves the bar where it stands.
        BarKeyCase{"EndReplacesALengthBeyondTheBar", Qt::Key_End, 75, 60},
        BarKeyCase{"RightReplacesALengthBeyondTheBar", Qt::Key_Right, 75, 60},
        BarKeyCase{"LeftStepsDownFromALengthBeyondTheBar", Qt::Key_Left, 75, 59},
        BarKeyCase{"HomeReplacesANegativeLength", Qt::Key_Home, -3, 0},
        BarKeyCase{"UpStepsUpFromANegativeLength", Qt::Key_Up, -3, 1}),
    [](const ::testing::TestParamInfo<BarKeyCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ClickInTheTroughStepsOneMinuteAndAClickThatCannotMoveTheBarStillChooses)
{
    settings.countdownMinutes[0] = 30;
    settings.countdownMinutes[1] = 75;
    const bool confirmed = show([](QDialog& d) {
        QScrollBar& bar = child<QScrollBar>(d, "hsbTimer0");
        QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
        EXPECT_EQ(bar.value(), 31);
        EXPECT_EQ(child<QLabel>(d, "lblTimer0").text(), QStringLiteral("31"));
        // The trough part is worked out anew for each click because the thumb has moved in
        // between. The two clicks take the bar from 31 to 29.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarSubPage).center());
        QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarSubPage).center());
        EXPECT_EQ(bar.value(), 29);

        // At 60 with 75 held, the right arrow cannot move the bar but chooses 60.
        QScrollBar& beyond = child<QScrollBar>(d, "hsbTimer1");
        QTest::mouseClick(&beyond, Qt::LeftButton, {}, scrollBarPart(beyond, QStyle::SC_ScrollBarAddLine).center());
        EXPECT_EQ(child<QLabel>(d, "lblTimer1").text(), QStringLiteral("60"));
        QTest::mouseClick(&child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(settings.countdownMinutes[0], 29);
    EXPECT_EQ(settings.countdownMinutes[1], 60);
}

TEST_F(KeyboardTest, SpaceOnASwatchOrTheSampleOpensItsPicker)
{
    // The answers are used up in the order the pickers open: the first swatch gets a colour, the
    // second a cancel and the fourth the last colour. An extra or missing opening would shift the
    // answers and change the sizes checked below.
    pickers.colours = {QColor(0x11, 0x22, 0x33), std::nullopt, QColor(0x44, 0x55, 0x66)};
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(20);
    pickers.fonts = {chosen};
    const bool confirmed = show([](QDialog& d) {
        // Swatch 0, the first focus: picked.
        press(d, Qt::Key_Space);
        EXPECT_EQ(child<QLabel>(d, "lblColor0").palette().color(QPalette::Window), QColor(0x11, 0x22, 0x33));
        // Swatch 1: cancelled; swatch 3 (two tabs on): picked.
        ASSERT_TRUE(tabTo(d, "lblColor1"));
        press(d, Qt::Key_Space);
        press(d, Qt::Key_Tab);
        press(d, Qt::Key_Tab);
        EXPECT_EQ(focusName(d), QStringLiteral("lblColor3"));
        press(d, Qt::Key_Space);
        EXPECT_EQ(child<QLabel>(d, "lblColor3").palette().color(QPalette::Window), QColor(0x44, 0x55, 0x66));
        // The caption colour has to be worked out again from the newly picked background, or the
        // text could become unreadable on it.
        EXPECT_EQ(child<QLabel>(d, "lblColor3").palette().color(QPalette::WindowText),
            toQColor(contrastColour(fromQColor(QColor(0x44, 0x55, 0x66)))));
        ASSERT_TRUE(tabTo(d, "lblFont"));
        press(d, Qt::Key_Space);
        EXPECT_EQ(child<QLabel>(d, "lblFont").font().family(), QStringLiteral("DejaVu Sans"));
        // OK with Space, as on any button.
        ASSERT_TRUE(tabTo(d, "cmdOK"));
        press(d, Qt::Key_Space);
    });
    EXPECT_TRUE(confirmed);

    const ClockSettings shown = distinctSettings();
    ASSERT_EQ(pickers.coloursAsked.size(), 3u);
    EXPECT_EQ(pickers.coloursAsked[0], toQColor(shown.colours.edge));
    // Swatch 1 shows the fore colour, not back, so the swatches do not follow the order in which
    // distinctSettings fills the fields. The cancelled picker was still asked, which is why three
    // colours are listed and not two.
    EXPECT_EQ(pickers.coloursAsked[1], toQColor(shown.colours.fore));
    EXPECT_EQ(pickers.coloursAsked[2], toQColor(shown.colours.hourHand));
    ASSERT_EQ(pickers.fontsAsked.size(), 1u);
    EXPECT_EQ(pickers.fontsAsked[0].family(), QStringLiteral("IPAGothic"));

    ClockSettings expected = distinctSettings();
    // fore is not touched here because its picker was cancelled, so the sample's 0x405060 must
    // survive.
    expected.colours.edge = fromQColor(QColor(0x11, 0x22, 0x33));
    expected.colours.hourHand = fromQColor(QColor(0x44, 0x55, 0x66));
    // The picked font replaces the style as well: the sample is bold, the chosen font is not, so
    // bold becomes false.
    expected.font = {"DejaVu Sans", 20, false, false};
    EXPECT_EQ(settings, expected);
}

// Enter, or the keypad's Enter, with the focus on one tab stop: OK, and no picker
// opens; on Cancel it presses Cancel, the button it is on.
struct EnterCase {
    const char* focus;
    Qt::Key key;
    bool confirms;
};

void PrintTo(const EnterCase& c, std::ostream* out)
{
    *out << c.focus;
}

class EnterKeyTest : public KeyboardTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKeyTest, EnterIsOkWhereverTheFocusIs)
{
    const EnterCase c = GetParam();
    // A change to see whether OK stored it.
    settings.countdownMinutes[0] = 7;
    const bool confirmed = show([&c](QDialog& d) {
        ASSERT_TRUE(tabTo(d, c.focus));
        // The bar is moved after the focus has been placed and without a key, so the focus stays
        // on the control under test. OK must then store 8, while Cancel must leave the 7 set
        // before.
        child<QScrollBar>(d, "hsbTimer0").setValue(8);
        // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, and the main one as
        // Key_Return without it.
        const Qt::KeyboardModifiers modifiers = c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        press(d, c.key, modifiers);
        // If Enter did nothing, exec would go on waiting, so the failure is recorded and the
        // dialog closed by hand.
        if (d.isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d.reject();
        }
    });
    EXPECT_EQ(confirmed, c.confirms);
    EXPECT_EQ(settings.countdownMinutes[0], c.confirms ? 8 : 7);
    EXPECT_TRUE(pickers.coloursAsked.empty());
    EXPECT_TRUE(pickers.fontsAsked.empty());
}

INSTANTIATE_TEST_SUITE_P(TabStops, EnterKeyTest,
    ::testing::Values(EnterCase{"lblColor0", Qt::Key_Return, true}, // the first focus
        EnterCase{"lblColor0", Qt::Key_Enter, true}, EnterCase{"lblColor5", Qt::Key_Return, true},
        EnterCase{"lblFont", Qt::Key_Return, true}, EnterCase{"lblFont", Qt::Key_Enter, true},
        EnterCase{"hsbTimer2", Qt::Key_Return, true}, EnterCase{"txtCaption", Qt::Key_Return, true},
        EnterCase{"chkBeep", Qt::Key_Return, true}, EnterCase{"cmdOK", Qt::Key_Return, true},
        EnterCase{"cmdCancel", Qt::Key_Return, false}),
    [](const ::testing::TestParamInfo<EnterCase>& info) {
        // lblColor0 and lblFont appear twice, once for each key, and GoogleTest needs unique
        // names, so the key is part of the name.
        return std::string(info.param.focus) + (info.param.key == Qt::Key_Enter ? "KeypadEnter" : "Return");
    });

TEST_F(KeyboardTest, SwatchesAndTheSampleHintAtTheDoubleClickAndSpaceAndDrawTheFocusFrameOnlyWhenFocused)
{
    show([](QDialog& d) {
        const auto hint = [&d](const char* name, const QString& expected) {
            QLabel& label = child<QLabel>(d, name);
            EXPECT_EQ(label.toolTip(), expected) << name;
            EXPECT_EQ(accessible(label).text(QAccessible::Description), expected) << name;
            EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor) << name;
        };
        for (const char* name : {"lblColor0", "lblColor1", "lblColor2", "lblColor3", "lblColor4", "lblColor5"})
            hint(name, QStringLiteral("ダブルクリックかスペースキーで色を変更"));
        hint("lblFont", QStringLiteral("ダブルクリックかスペースキーでフォントを変更"));

        // Unfocused, a swatch looks exactly as a plain bordered label does; focused,
        // only a ring one pixel inside the border changes, to the text colour.
        QLabel& swatch = child<QLabel>(d, "lblColor4"); // its colour has its top byte set
        // The reference label copies what affects the drawing: text, alignment, palette, font and
        // size. Any difference left between the two images comes from the swatch itself.
        BorderedLabel plain;
        plain.setText(swatch.text());
        plain.setAlignment(swatch.alignment());
        plain.setAutoFillBackground(true);
        plain.setPalette(swatch.palette());
        plain.setFont(swatch.font());
        plain.resize(swatch.size());
        // This must be grabbed before tabTo below, while the focus is still on the first swatch.
        const QImage unfocused = swatch.grab().toImage();
        EXPECT_EQ(unfocused, plain.grab().toImage()) << "the unfocused swatch looks different";

        ASSERT_TRUE(tabTo(d, "lblColor4"));
        // A widget has the focus only while its window is active, so without this wait hasFocus
        // could be false and the frame missing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_TRUE(swatch.hasFocus());
        const QImage focused = swatch.grab().toImage();
        // Border, one clear pixel, the frame: two pixels in from every edge.
        const QRect ring = QRect(QPoint(0, 0), swatch.size()).adjusted(2, 2, -2, -2);
        const QRgb text = swatch.palette().color(QPalette::WindowText).rgb();
        int changedOnRing = 0;
        int changedElsewhere = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y))
                    continue;
                // Matching one side is not enough, since x == ring.left() also holds for pixels
                // above and below the ring. With the ring starting at 2, the pixel (2, 0) matches
                // the left side but lies outside, and contains rules it out.
                const bool onRing = (x == ring.left() || x == ring.right() || y == ring.top() || y == ring.bottom())
                    && ring.contains(x, y);
                EXPECT_EQ(focused.pixel(x, y), text) << x << "," << y;
                ++(onRing ? changedOnRing : changedElsewhere);
            }
        }
        EXPECT_EQ(changedElsewhere, 0);
        // Dotted: a third of the ring at least.
        EXPECT_GE(changedOnRing, 2 * (ring.width() + ring.height()) / 3 - 4) << "no focus frame";
        d.reject();
    });
}

TEST_F(KeyboardTest, EveryControlHasAnAccessibleNameAndTheBarsAndSwatchesSayWhatTheyHold)
{
    settings.countdownMinutes[2] = 75;
    pickers.colours = {QColor(0xAB, 0xCD, 0xEF)};
    const bool confirmed = show([](QDialog& d) {
        EXPECT_EQ(accessibleName(d), QStringLiteral("設定"));
        // The names give colours as red, green, blue, while the stored value has red in its lowest
        // byte: edge 0x102030 reads #302010. The top byte is left out, so minuteHand 0x7F808080
        // reads #808080.
        const std::pair<const char*, QString> named[] = {
            {"fraColor", QStringLiteral("配色")},
            {"lblColor0", QStringLiteral("縁色 #302010")},
            {"lblColor1", QStringLiteral("前景色 #605040")},
            {"lblColor2", QStringLiteral("背景色 #D0E0F0")},
            {"lblColor3", QStringLiteral("時針 #800000")},
            {"lblColor4", QStringLiteral("分針 #808080")},
            {"lblColor5", QStringLiteral("秒針 #00FF00")},
            {"fraFont", QStringLiteral("フォント")},
            {"lblFont", QStringLiteral("フォント IPAGothic 13 太字")},
            {"fraTime", QStringLiteral("タイマー(分)")},
            {"hsbTimer0", QStringLiteral("タイマー1(分)")},
            {"hsbTimer1", QStringLiteral("タイマー2(分)")},
            {"hsbTimer2", QStringLiteral("タイマー3(分)")},
            {"lblTimer2", QStringLiteral("75")},
            {"Label1", QStringLiteral("経過時の表示")},
            {"txtCaption", QStringLiteral("経過時の表示")},
            {"chkBeep", QStringLiteral("ビープで時報")},
            {"cmdOK", QStringLiteral("OK")},
            {"cmdCancel", QStringLiteral("キャンセル")},
        };
        for (const auto& [name, expected] : named)
            EXPECT_EQ(accessibleName(child<QWidget>(d, name)), expected) << name;
        // And nothing in the dialog's tree is left unnamed.
        std::function<void(QAccessibleInterface&)> visit = [&visit](QAccessibleInterface& node) {
            EXPECT_FALSE(node.text(QAccessible::Name).isEmpty())
                << node.object()->objectName().toStdString() << " role " << node.role();
            for (int i = 0; i < node.childCount(); ++i)
                visit(*node.child(i));
        };
        visit(accessible(d));

        // The swatches are buttons whose press opens the picker; the name follows
        // the colour.
        QAccessibleInterface& swatch = accessible(child<QWidget>(d, "lblColor0"));
        EXPECT_EQ(swatch.role(), QAccessible::Button);
        ASSERT_NE(swatch.actionInterface(), nullptr);
        // The fake picker answers with the one queued colour, so the new name can be read straight
        // after the press.
        swatch.actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(swatch.text(QAccessible::Name), QStringLiteral("縁色 #ABCDEF"));
        EXPECT_EQ(accessible(child<QWidget>(d, "lblFont")).role(), QAccessible::Button);

        // The bars are scroll bars whose value is the length their label shows, and
        // whose value set through assistive technology is the user's choice.
        QAccessibleInterface& bar = accessible(child<QWidget>(d, "hsbTimer0"));
        EXPECT_EQ(bar.role(), QAccessible::ScrollBar);
        ASSERT_NE(bar.valueInterface(), nullptr);
        EXPECT_EQ(bar.valueInterface()->currentValue().toInt(), 5);
        EXPECT_EQ(bar.text(QAccessible::Value), QStringLiteral("5"));
        EXPECT_EQ(bar.valueInterface()->minimumValue().toInt(), 0);
        EXPECT_EQ(bar.valueInterface()->maximumValue().toInt(), 60);
        EXPECT_TRUE(bar.state().focusable);
        QAccessibleValueInterface& beyond = *accessible(child<QWidget>(d, "hsbTimer2")).valueInterface();
        EXPECT_EQ(beyond.currentValue().toInt(), 75) << "the length held, not the thumb's 60";
        // The thumb already stands at 60, so this does not move it, yet it must count as a choice:
        // the label goes from 75 to 60 and OK stores 60.
        beyond.setCurrentValue(60);
        EXPECT_EQ(child<QLabel>(d, "lblTimer2").text(), QStringLiteral("60"));
        EXPECT_EQ(beyond.currentValue().toInt(), 60);
        QTest::mouseClick(&child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(settings.colours.edge, fromQColor(QColor(0xAB, 0xCD, 0xEF)));
    EXPECT_EQ(settings.countdownMinutes[2], 60);
}

} // namespace
} // namespace maruclock::test
