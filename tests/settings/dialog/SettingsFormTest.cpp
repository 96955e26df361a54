/*
 * Checks SettingsForm on its own, with no widgets or event loop. Each test builds a form from a
 * ClockSettings, may edit it with moveScrollBar(), pickFont() or pickColour(), and reads the
 * accessors or writes back with storeInto(). The rule running through them is that a value the
 * controls can show only approximately is stored unchanged unless it is edited.
 */
#include "SampleSettings.h"
#include "settings/ContrastColour.h"
#include "settings/SettingsForm.h"

#include <gtest/gtest.h>

namespace maruclock::test {
namespace {

using Form = SettingsForm;

TEST(SettingsFormTest, ShowsEachSettingInItsControl)
{
    const ClockSettings s = distinctSettings();
    const Form form(s);

    const Colour inSwatchOrder[] = {s.colours.edge, s.colours.fore, s.colours.back, s.colours.hourHand, s.colours.minuteHand, s.colours.secondHand};
    // The cast relies on the Swatch values counting up from 0 in the order of the array, which
    // needs an entry for each of the kSwatchCount swatches.
    for (int i = 0; i < Form::kSwatchCount; ++i) {
        EXPECT_EQ(form.swatch(static_cast<Form::Swatch>(i)).background, inSwatchOrder[i]) << i;
        EXPECT_EQ(form.swatch(static_cast<Form::Swatch>(i)).text, contrastColour(inSwatchOrder[i])) << i;
    }
    EXPECT_EQ(form.font().family, "IPAGothic");
    EXPECT_EQ(form.font().points, 13);
    EXPECT_TRUE(form.font().bold);
    EXPECT_FALSE(form.font().italic);
    EXPECT_EQ(form.scrollPosition(0), 5);
    EXPECT_EQ(form.scrollPosition(1), 0);
    EXPECT_EQ(form.scrollPosition(2), 60);
    EXPECT_EQ(form.countdownLabel(0), "5");
    EXPECT_EQ(form.countdownLabel(2), "60");
    EXPECT_EQ(form.alarmText(), "お茶の時間です");
    EXPECT_TRUE(form.hourlyChime());
}

TEST(SettingsFormTest, OkWithoutEditsWritesBackWhatWasRead)
{
    ClockSettings unusual = distinctSettings();
    unusual.font.points = 0;      // no font has it; the sample shows 1 point
    unusual.countdownMinutes[0] = 75;       // beyond the scroll bar
    unusual.countdownMinutes[1] = -5;
    unusual.countdownMinutes[2] = 32767;
    unusual.font.family.clear();
    unusual.alarmText.clear();
    for (const ClockSettings& read : {ClockSettings{}, distinctSettings(), unusual}) {
        ClockSettings written;
        // The target starts with a size and a text of its own, so storeInto() has to overwrite
        // them even when the values read are zero or empty.
        written.font.points = 99;
        written.alarmText = "stale";
        Form(read).storeInto(written);
        EXPECT_EQ(written, read);
    }
}

TEST(SettingsFormTest, LengthTheScrollBarCannotHoldIsKeptUntilThatBarMoves)
{
    struct Case {
        std::int16_t stored;
        int position;
    };
    for (const Case c : {Case{61, 60}, Case{75, 60}, Case{32767, 60}, Case{-5, 0}, Case{-32768, 0}}) {
        ClockSettings s;
        s.countdownMinutes[0] = c.stored;
        // Both bars start with the same unusual length and only bar 1 is moved, so bar 0 shows
        // what is kept: 75 stays 75 while the bar stands at 60.
        s.countdownMinutes[1] = c.stored;
        Form form(s);
        EXPECT_EQ(form.scrollPosition(0), c.position) << c.stored;
        EXPECT_EQ(form.countdownLabel(0), std::to_string(c.stored));

        form.moveScrollBar(1, 30);
        EXPECT_EQ(form.countdownLabel(1), "30");
        form.storeInto(s);
        EXPECT_EQ(s.countdownMinutes[0], c.stored);
        EXPECT_EQ(s.countdownMinutes[1], 30);
    }
}

TEST(SettingsFormTest, PickedFontIsStoredWithItsSizeRoundedHalfToEven)
{
    struct Case {
        double picked;
        std::int32_t stored;
    };
    // The two ties fix the rule: 10.5 goes down to 10 and 11.5 up to 12. Rounding half up would
    // give 11 for the first, half down 11 for the second.
    for (const Case c : {Case{10.5, 10}, Case{11.5, 12}, Case{12.25, 12}, Case{8.75, 9}, Case{72, 72}}) {
        ClockSettings s = distinctSettings();
        Form form(s);
        form.pickFont({"DejaVu Sans", c.picked, false, true});
        // The sample shows the size as picked; only OK rounds it.
        EXPECT_EQ(form.font().points, c.picked);
        form.storeInto(s);
        EXPECT_EQ(s.font.family, "DejaVu Sans");
        EXPECT_EQ(s.font.points, c.stored) << c.picked;
        EXPECT_FALSE(s.font.bold);
        EXPECT_TRUE(s.font.italic);
    }
}

TEST(SettingsFormTest, PickedFontWithoutAPointSizeKeepsTheSizeBeingEdited)
{
    ClockSettings s = distinctSettings();
    Form form(s);
    form.pickFont({"DejaVu Sans", 10.5, false, false});
    // Family and bold come from this pick, but -1 is no size, so the 10.5 of the pick before stays
    // and is stored as 10. The 13 first read must not come back.
    form.pickFont({"IPAGothic", -1, true, false}); // a font sized in pixels
    form.storeInto(s);
    EXPECT_EQ(s.font.family, "IPAGothic");
    EXPECT_EQ(s.font.points, 10);
    EXPECT_TRUE(s.font.bold);
}

TEST(SettingsFormTest, PickedColourChangesItsSwatchAndOnlyItsField)
{
    ClockSettings s = distinctSettings();
    Form form(s);
    form.pickColour(Form::Swatch::Back, 0x000000);
    EXPECT_EQ(form.swatch(Form::Swatch::Back).background, 0x000000);
    EXPECT_EQ(form.swatch(Form::Swatch::Back).text, kWhite);

    ClockSettings expected = distinctSettings();
    expected.colours.back = 0x000000;
    form.storeInto(s);
    EXPECT_EQ(s, expected);
}

} // namespace
} // namespace maruclock::test
