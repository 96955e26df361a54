/*
 * Checks how settings turn into stored text and back, with a MemoryStore in place of a file.
 * readAllSettings looks up each key and falls back to that key's default when the text is missing
 * or no value of its field; writeAllSettings puts the text forms into the store. The initial font
 * supplies the font defaults, so it takes part in each read.
 */
#include "settings/SettingsPersistence.h"
#include "settings/ValueConversion.h"
#include "support/FakeClockPort.h"

#include <gtest/gtest.h>

namespace maruclock::test {
namespace {

// A whole size, so rounding plays no part except in the test that passes its own fonts.
const InitialFont kInitialFont{"IPAPGothic", 9, false, false};

TEST(SettingsPersistenceTest, EmptyStoreGivesTheFirstRunDefaults)
{
    const StoredSettings s = readAllSettings(MemoryStore{}, kInitialFont);
    EXPECT_TRUE(s.Round);
    EXPECT_FALSE(s.TopMost);
    EXPECT_EQ(s.clock.EdgeColor, 0);
    EXPECT_EQ(s.clock.BackColor, 0xFFFFFF);
    EXPECT_EQ(s.clock.ForeColor, 0);
    EXPECT_EQ(s.clock.HourColor, 0);
    EXPECT_EQ(s.clock.MinColor, 0);
    // Colours hold red in the lowest byte, so 255 is pure red.
    EXPECT_EQ(s.clock.SecColor, 255);
    EXPECT_EQ(s.clock.FontName, "IPAPGothic");
    EXPECT_EQ(s.clock.FontSize, 9);
    EXPECT_FALSE(s.clock.FontBold);
    EXPECT_FALSE(s.clock.FontItalic);
    EXPECT_EQ(s.clock.Timer1, 0);
    EXPECT_EQ(s.clock.Timer2, 0);
    EXPECT_EQ(s.clock.Timer3, 0);
    EXPECT_EQ(s.clock.Caption, "時間になりました");
    EXPECT_FALSE(s.clock.Beep);
}

TEST(SettingsPersistenceTest, FractionalInitialFontSizeRoundsHalfToEven)
{
    // The stored size is whole. Both sizes lie halfway between two numbers and go to the even one:
    // 10.5 down to 10, 11.5 up to 12.
    EXPECT_EQ(readAllSettings(MemoryStore{}, {"Sans", 10.5, true, true}).clock.FontSize, 10);
    EXPECT_EQ(readAllSettings(MemoryStore{}, {"Sans", 11.5, false, false}).clock.FontSize, 12);
    EXPECT_TRUE(readAllSettings(MemoryStore{}, {"Sans", 10.5, true, true}).clock.FontBold);
}

TEST(SettingsPersistenceTest, WriteThenReadGivesTheSameValues)
{
    StoredSettings s = defaultSettings(kInitialFont);
    // Round and TopMost are both set against their defaults, so a flag that was not stored would
    // come back wrong.
    s.Round = false;
    s.TopMost = true;
    s.clock.EdgeColor = 0x0080FF;
    // Colours are signed; a negative one must come back as it was, not as a default.
    s.clock.SecColor = -1;
    s.clock.FontName = " Noto Sans CJK JP ";
    s.clock.FontSize = 12;
    s.clock.FontItalic = true;
    s.clock.Timer1 = 5;
    s.clock.Timer3 = 60;
    s.clock.Caption = "休憩\\終わり\n\"次\"";
    s.clock.Beep = true;
    MemoryStore store;
    writeAllSettings(store, s);
    // Pins the stored text itself. Reading accepts other spellings of a flag, so the round trip
    // alone would not notice a change.
    EXPECT_EQ(store.values["Round"], "0");
    EXPECT_EQ(store.values["TopMost"], "-1");
    EXPECT_EQ(readAllSettings(store, kInitialFont), s);
}

TEST(SettingsPersistenceTest, StoredTextConversions)
{
    // One stored text, and what must hold for the settings read from it.
    struct Case { const char* key; const char* text; std::function<bool(const StoredSettings&)> holds; };
    // A flag is tested for being nonzero without rounding: 0.5 counts as true though it would
    // round to 0. Numbers may have spaces around them, a fraction or an exponent, so 2.5 gives 2
    // and 1e3 gives 1000. The whole text must be a number in range: 12abc is not taken as 12, and
    // 4294967295 does not wrap to -1.
    const Case cases[] = {
        {"Round", "0", [](auto& s) { return !s.Round; }},
        {"Round", "1", [](auto& s) { return s.Round; }},
        {"TopMost", "7", [](auto& s) { return s.TopMost; }},
        {"TopMost", "-1", [](auto& s) { return s.TopMost; }},
        {"TopMost", "0.5", [](auto& s) { return s.TopMost; }},
        {"TopMost", "True", [](auto& s) { return s.TopMost; }},
        {"FontSize", "10.5", [](auto& s) { return s.clock.FontSize == 10; }},
        {"FontSize", "11.5", [](auto& s) { return s.clock.FontSize == 12; }},
        {"FontSize", " 12 ", [](auto& s) { return s.clock.FontSize == 12; }},
        {"Timer1", "2.5", [](auto& s) { return s.clock.Timer1 == 2; }},
        {"Timer1", "-7", [](auto& s) { return s.clock.Timer1 == -7; }},
        {"Timer1", "90", [](auto& s) { return s.clock.Timer1 == 90; }},
        {"EdgeColor", "1e3", [](auto& s) { return s.clock.EdgeColor == 1000; }},
        {"Caption", "", [](auto& s) { return s.clock.Caption.empty(); }},
        // Text that is no value of its field gives the key's default.
        {"EdgeColor", "red", [](auto& s) { return s.clock.EdgeColor == 0; }},
        {"BackColor", "", [](auto& s) { return s.clock.BackColor == 0xFFFFFF; }},
        {"BackColor", "0x00FF00", [](auto& s) { return s.clock.BackColor == 0xFFFFFF; }},
        {"SecColor", "4294967295", [](auto& s) { return s.clock.SecColor == 255; }},
        {"Timer2", "40000", [](auto& s) { return s.clock.Timer2 == 0; }},
        {"Timer2", "nan", [](auto& s) { return s.clock.Timer2 == 0; }},
        {"Timer2", "inf", [](auto& s) { return s.clock.Timer2 == 0; }},
        {"FontSize", "1e400", [](auto& s) { return s.clock.FontSize == 9; }},
        {"Round", "yes", [](auto& s) { return s.Round; }},
        {"Beep", "12abc", [](auto& s) { return !s.clock.Beep; }},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so every key but the two set here falls back to its
        // default.
        MemoryStore store;
        store.values[c.key] = c.text;
        store.values["Timer3"] = "42"; // another setting, untouched by the bad one
        const StoredSettings s = readAllSettings(store, kInitialFont);
        EXPECT_TRUE(c.holds(s)) << c.key << "=" << c.text;
        EXPECT_EQ(s.clock.Timer3, 42) << c.key << "=" << c.text;
    }
}

TEST(ValueConversionTest, FlagsAreWrittenAsMinusOneAndZero)
{
    // True is written as -1, not 1, although reading takes any nonzero number as true.
    EXPECT_EQ(formatFlag(true), "-1");
    EXPECT_EQ(formatFlag(false), "0");
}

} // namespace
} // namespace maruclock::test
