#include "SampleSettings.h"
#include "settings/ContrastColor.h"
#include "settings/SettingsForm.h"

#include <gtest/gtest.h>

namespace maruclock::test {
namespace {

using Form = SettingsForm;

TEST(SettingsFormTest, ShowsEachSettingInItsControl)
{
    const ClockSettings s = distinctSettings();
    const Form form(s);

    const Colour inSwatchOrder[] = {s.EdgeColor, s.ForeColor, s.BackColor, s.HourColor, s.MinColor, s.SecColor};
    for (int i = 0; i < Form::kSwatchCount; ++i) {
        EXPECT_EQ(form.swatch(i).background, inSwatchOrder[i]) << i;
        EXPECT_EQ(form.swatch(i).text, ContrastColor(inSwatchOrder[i])) << i;
    }
    EXPECT_EQ(form.font().name, "IPAGothic");
    EXPECT_EQ(form.font().points, 13);
    EXPECT_TRUE(form.font().bold);
    EXPECT_FALSE(form.font().italic);
    EXPECT_EQ(form.samplePoints(), 13);
    EXPECT_EQ(form.scrollPosition(0), 5);
    EXPECT_EQ(form.scrollPosition(1), 0);
    EXPECT_EQ(form.scrollPosition(2), 60);
    EXPECT_EQ(form.timerLabel(0), "5");
    EXPECT_EQ(form.timerLabel(2), "60");
    EXPECT_EQ(form.caption(), "お茶の時間です");
    EXPECT_TRUE(form.beep());
}

TEST(SettingsFormTest, OkWithoutEditsWritesBackWhatWasRead)
{
    ClockSettings unusual = distinctSettings();
    unusual.FontSize = 0;      // no font has it; the sample shows 1 point
    unusual.Timer1 = 75;       // beyond the scroll bar
    unusual.Timer2 = -5;
    unusual.Timer3 = 32767;
    unusual.FontName.clear();
    unusual.Caption.clear();
    for (const ClockSettings& read : {ClockSettings{}, distinctSettings(), unusual}) {
        ClockSettings written;
        written.FontSize = 99;
        written.Caption = "stale";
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
        s.Timer1 = c.stored;
        s.Timer2 = c.stored;
        Form form(s);
        EXPECT_EQ(form.scrollPosition(0), c.position) << c.stored;
        EXPECT_EQ(form.timerLabel(0), std::to_string(c.stored));

        form.moveScrollBar(1, 30);
        EXPECT_EQ(form.timerLabel(1), "30");
        form.storeInto(s);
        EXPECT_EQ(s.Timer1, c.stored);
        EXPECT_EQ(s.Timer2, 30);
    }
}

TEST(SettingsFormTest, PickedFontIsStoredWithItsSizeRoundedHalfToEven)
{
    struct Case {
        double picked;
        std::int32_t stored;
    };
    for (const Case c : {Case{10.5, 10}, Case{11.5, 12}, Case{12.25, 12}, Case{8.75, 9}, Case{72, 72}}) {
        ClockSettings s = distinctSettings();
        Form form(s);
        form.pickFont({"DejaVu Sans", c.picked, false, true});
        // The sample shows the size as picked; only OK rounds it.
        EXPECT_EQ(form.samplePoints(), c.picked);
        form.storeInto(s);
        EXPECT_EQ(s.FontName, "DejaVu Sans");
        EXPECT_EQ(s.FontSize, c.stored) << c.picked;
        EXPECT_FALSE(s.FontBold);
        EXPECT_TRUE(s.FontItalic);
    }
}

TEST(SettingsFormTest, PickedFontWithoutAPointSizeKeepsTheSizeBeingEdited)
{
    ClockSettings s = distinctSettings();
    Form form(s);
    form.pickFont({"DejaVu Sans", 10.5, false, false});
    form.pickFont({"IPAGothic", -1, true, false}); // a font sized in pixels
    form.storeInto(s);
    EXPECT_EQ(s.FontName, "IPAGothic");
    EXPECT_EQ(s.FontSize, 10);
    EXPECT_TRUE(s.FontBold);
}

TEST(SettingsFormTest, SampleShowsSizesNoFontCanHaveAtTheNearerEnd)
{
    for (const auto& [stored, shown] : {std::pair{0, 1.0}, std::pair{-12, 1.0}, std::pair{100000, 500.0}}) {
        ClockSettings s;
        s.FontSize = stored;
        EXPECT_EQ(Form(s).samplePoints(), shown) << stored;
    }
}

TEST(SettingsFormTest, PickedColourChangesItsSwatchAndOnlyItsField)
{
    ClockSettings s = distinctSettings();
    Form form(s);
    form.pickColour(Form::kBack, 0x000000);
    EXPECT_EQ(form.swatch(Form::kBack).background, 0x000000);
    EXPECT_EQ(form.swatch(Form::kBack).text, kWhite);

    ClockSettings expected = distinctSettings();
    expected.BackColor = 0x000000;
    form.storeInto(s);
    EXPECT_EQ(s, expected);
}

} // namespace
} // namespace maruclock::test
