/*
 * Exercises the mapping between stored keys and the nested settings structure, using a MemoryStore
 * so that no file is involved. Key names differ from field names: Timer1 to Timer3 fill
 * countdownMinutes[0] to [2], Caption is alarmText and Beep is hourlyChime. writeAllSettings and
 * readAllSettings must agree on these keys, and a key whose text is missing or unusable takes its
 * own default without disturbing the others.
 */
#include "settings/StoredSettings.h"
#include "settings/ValueConversion.h"
#include "support/FakeClockView.h"

#include <gtest/gtest.h>

namespace maruclock::test {
namespace {

// Supplies the family, size and style that an empty store gives; the other defaults do not depend
// on it.
const Font kInitialFont{"IPAPGothic", 9, false, false};

TEST(SettingsPersistenceTest, EmptyStoreGivesTheFirstRunDefaults)
{
    // Nothing is stored, so each value checked below is a default.
    const StoredSettings s = readAllSettings(MemoryStore{}, kInitialFont);
    EXPECT_TRUE(s.round);
    EXPECT_FALSE(s.topMost);
    EXPECT_EQ(s.clock.colours.edge, 0);
    EXPECT_EQ(s.clock.colours.back, 0xFFFFFF);
    EXPECT_EQ(s.clock.colours.fore, 0);
    EXPECT_EQ(s.clock.colours.hourHand, 0);
    EXPECT_EQ(s.clock.colours.minuteHand, 0);
    // Red is the lowest byte of a colour, so the second hand starts out pure red while the other
    // hands are black.
    EXPECT_EQ(s.clock.colours.secondHand, 255);
    EXPECT_EQ(s.clock.font.family, "IPAPGothic");
    EXPECT_EQ(s.clock.font.points, 9);
    EXPECT_FALSE(s.clock.font.bold);
    EXPECT_FALSE(s.clock.font.italic);
    EXPECT_EQ(s.clock.countdownMinutes[0], 0);
    EXPECT_EQ(s.clock.countdownMinutes[1], 0);
    EXPECT_EQ(s.clock.countdownMinutes[2], 0);
    EXPECT_EQ(s.clock.alarmText, "時間になりました");
    EXPECT_FALSE(s.clock.hourlyChime);
}

TEST(SettingsPersistenceTest, FractionalInitialFontSizeRoundsHalfToEven)
{
    // Halves go to the even neighbour: 10.5 lies between 10 and 11 and gives 10, 11.5 lies between
    // 11 and 12 and gives 12. Always rounding up would give 11 for the first.
    EXPECT_EQ(readAllSettings(MemoryStore{}, {"Sans", 10.5, true, true}).clock.font.points, 10);
    EXPECT_EQ(readAllSettings(MemoryStore{}, {"Sans", 11.5, false, false}).clock.font.points, 12);
    EXPECT_TRUE(readAllSettings(MemoryStore{}, {"Sans", 10.5, true, true}).clock.font.bold);
}

TEST(SettingsPersistenceTest, WriteThenReadGivesTheSameValues)
{
    // Starts from the defaults and changes fields of each kind, so that a key missing on either
    // side shows as a default in the final comparison.
    StoredSettings s = defaultSettings(kInitialFont);
    s.round = false;
    s.topMost = true;
    s.clock.colours.edge = 0x0080FF;
    s.clock.colours.secondHand = -1;
    // The spaces at both ends belong to the value and must not be trimmed, unlike those around a
    // number.
    s.clock.font.family = " Noto Sans CJK JP ";
    s.clock.font.points = 12;
    s.clock.font.italic = true;
    s.clock.countdownMinutes[0] = 5;
    s.clock.countdownMinutes[2] = 60;
    // A backslash, a line break and quotes have to come back unchanged.
    s.clock.alarmText = "休憩\\終わり\n\"次\"";
    s.clock.hourlyChime = true;
    MemoryStore store;
    writeAllSettings(store, s);
    // Checks the keys and texts in the store, which a round trip cannot: a key renamed in both
    // functions would still read back.
    EXPECT_EQ(store.values["Round"], "0");
    EXPECT_EQ(store.values["TopMost"], "-1");
    EXPECT_EQ(readAllSettings(store, kInitialFont), s);
}

TEST(SettingsPersistenceTest, StoredTextConversions)
{
    // The predicate looks at the one field that the key is expected to fill, so each row also ties
    // a key to its field.
    struct Case { const char* key; const char* text; std::function<bool(const StoredSettings&)> holds; };
    // The first rows hold texts that count as values, among them an empty Caption, which is a text
    // of its own and not a missing one. An empty BackColor is no number and gives white, 0xFFFFFF.
    // Out of range means the default and not the nearest limit: 40000 leaves the second countdown
    // at 0, while -7 and 90 are taken as they stand.
    const Case cases[] = {
        {"Round", "0", [](auto& s) { return !s.round; }},
        {"Round", "1", [](auto& s) { return s.round; }},
        {"TopMost", "7", [](auto& s) { return s.topMost; }},
        {"TopMost", "-1", [](auto& s) { return s.topMost; }},
        {"TopMost", "0.5", [](auto& s) { return s.topMost; }},
        {"TopMost", "True", [](auto& s) { return s.topMost; }},
        {"FontSize", "10.5", [](auto& s) { return s.clock.font.points == 10; }},
        {"FontSize", "11.5", [](auto& s) { return s.clock.font.points == 12; }},
        {"FontSize", " 12 ", [](auto& s) { return s.clock.font.points == 12; }},
        {"Timer1", "2.5", [](auto& s) { return s.clock.countdownMinutes[0] == 2; }},
        {"Timer1", "-7", [](auto& s) { return s.clock.countdownMinutes[0] == -7; }},
        {"Timer1", "90", [](auto& s) { return s.clock.countdownMinutes[0] == 90; }},
        {"EdgeColor", "1e3", [](auto& s) { return s.clock.colours.edge == 1000; }},
        {"Caption", "", [](auto& s) { return s.clock.alarmText.empty(); }},
        // Text that is no value of its field gives the key's default.
        {"EdgeColor", "red", [](auto& s) { return s.clock.colours.edge == 0; }},
        {"BackColor", "", [](auto& s) { return s.clock.colours.back == 0xFFFFFF; }},
        {"BackColor", "0x00FF00", [](auto& s) { return s.clock.colours.back == 0xFFFFFF; }},
        {"SecColor", "4294967295", [](auto& s) { return s.clock.colours.secondHand == 255; }},
        {"Timer2", "40000", [](auto& s) { return s.clock.countdownMinutes[1] == 0; }},
        {"Timer2", "nan", [](auto& s) { return s.clock.countdownMinutes[1] == 0; }},
        {"Timer2", "inf", [](auto& s) { return s.clock.countdownMinutes[1] == 0; }},
        {"FontSize", "1e400", [](auto& s) { return s.clock.font.points == 9; }},
        {"Round", "yes", [](auto& s) { return s.round; }},
        {"Beep", "12abc", [](auto& s) { return !s.clock.hourlyChime; }},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        // Only this key and Timer3 are stored, so a wrong result comes from this text or from the
        // key's default.
        store.values[c.key] = c.text;
        store.values["Timer3"] = "42"; // another setting, untouched by the bad one
        const StoredSettings s = readAllSettings(store, kInitialFont);
        EXPECT_TRUE(c.holds(s)) << c.key << "=" << c.text;
        // A text that cannot be used must cost only its own key; the read goes on to the rest.
        EXPECT_EQ(s.clock.countdownMinutes[2], 42) << c.key << "=" << c.text;
    }
}

TEST(ValueConversionTest, FlagsAreWrittenAsMinusOneAndZero)
{
    // Both flags have one written form, -1 or 0, whatever nonzero text they were read from.
    EXPECT_EQ(formatFlag(true), "-1");
    EXPECT_EQ(formatFlag(false), "0");
}

} // namespace
} // namespace maruclock::test
