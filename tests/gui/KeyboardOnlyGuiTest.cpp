// The real program used with the keyboard alone, on a private X server with
// openbox (scripts/with-xvfb --wm): every step is a key sent through the X server,
// the mouse is never touched.
#include "GuiDriver.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace maruclock::test {
namespace {

// 2026-03-01 10:02:00 UTC: clear of the full hour, so no chime sounds meanwhile.
constexpr qint64 kStartEpoch = 1772359320;
// The fake clock runs ten times as fast (monotonic time too), so the one-minute
// countdown takes six real seconds.
constexpr int kRate = 10;

QStringList acceleratedTime()
{
    QStringList environment = fakeTimeEnvironment(QStringLiteral("@%1 x%2.0").arg(kStartEpoch).arg(kRate));
    // The countdown runs on the monotonic clock, which must run fast as well.
    environment.removeIf([](const QString& entry) { return entry.startsWith(QLatin1String("FAKETIME_DONT_FAKE_MONOTONIC")); });
    // Under the C locale the program and the toolkit's pickers speak Japanese; the
    // pickers keep their access keys.
    return environment
        + QStringList{QStringLiteral("FAKETIME_FMT=%s"), QStringLiteral("TZ=UTC"), QStringLiteral("LC_ALL=C")};
}

void keys(const QStringList& names)
{
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names);
}

void keys(const QString& name, int times = 1)
{
    keys(QStringList(times, name));
}

QString activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")});
}

QString activeWindowName()
{
    return xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

// The value of key in the settings file's text.
QString setting(const QString& settings, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(settings).captured(1).trimmed();
}

TEST(KeyboardOnlyGuiTest, StartPickAColourAndAFontChangeTheSettingsRunACountdownConfirmTheAlarmAndExit)
{
    ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
    ClockProcess clock;
    const auto window = clock.launch(QStringLiteral("[General]\nTimer1=3\nTimer2=0\nTimer3=0\nBeep=0\n"), acceleratedTime());
    ASSERT_TRUE(window.has_value()) << "the clock window did not appear";
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000))
        << "the clock does not have the keyboard after its start";

    // The menu from the Menu key; its first item, the settings, with Enter.
    keys(QStringLiteral("Menu"));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 5000)) << "no menu";
    keys(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return activeWindowName() == QStringLiteral("設定"); }, 10'000))
        << "the settings dialog does not have the keyboard";

    // The first swatch has the focus: Space opens the colour picker, where the
    // HTML field (Alt+H) takes blue and Enter confirms.
    keys(QStringLiteral("space"));
    ASSERT_TRUE(waitUntil([&] { return activeWindowName() == QStringLiteral("色を選択"); }, 10'000))
        << "no colour picker";
    keys({QStringLiteral("alt+h"), QStringLiteral("ctrl+a"), QStringLiteral("numbersign"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("f"), QStringLiteral("f"),
        QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return activeWindowName() == QStringLiteral("設定"); }, 5000));
    // Six tabs on, the font sample: the font picker's size field (Alt+S) takes 20.
    keys(QStringLiteral("Tab"), 6);
    keys(QStringLiteral("space"));
    ASSERT_TRUE(waitUntil([&] { return activeWindowName() == QStringLiteral("フォントの選択"); }, 10'000))
        << "no font picker";
    keys({QStringLiteral("alt+s"), QStringLiteral("ctrl+a"), QStringLiteral("2"), QStringLiteral("0"),
        QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return activeWindowName() == QStringLiteral("設定"); }, 5000));
    // One tab on, the first countdown bar: 3 minutes down to 1; three more to the
    // alarm text, replaced; one more to the chime box, on; Enter is OK.
    keys(QStringLiteral("Tab"));
    keys(QStringLiteral("Left"), 2);
    keys(QStringLiteral("Tab"), 3);
    keys({QStringLiteral("ctrl+a"), QStringLiteral("t"), QStringLiteral("e"), QStringLiteral("a")});
    keys({QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "the settings dialog stayed open";
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000))
        << "the clock did not get the keyboard back from the settings";

    // The menu again: settings, always on top, then the (now) one-minute countdown.
    keys(QStringLiteral("Menu"));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 5000)) << "no menu";
    keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "the menu stayed open";

    // Six real seconds on, the alarm, which leaves the keyboard with the clock (where
    // the held clock ignores it); the window manager's Alt+Tab goes to the alarm,
    // where Space confirms it.
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 30'000)) << "no alarm";
    EXPECT_EQ(activeWindow(), clock.windowId()) << "the alarm took the keyboard";
    keys(QStringLiteral("alt+Tab"));
    ASSERT_TRUE(waitUntil([&] { return !activeWindow().isEmpty() && activeWindow() != clock.windowId(); }, 5000))
        << "Alt+Tab did not go to the alarm";
    const QString alarm = activeWindow();
    keys(QStringLiteral("space"));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "Space did not close the alarm";
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000))
        << "the clock did not get the keyboard back from the alarm";
    EXPECT_NE(activeWindow(), alarm);

    // Exit is the menu's last item: Up from the first goes round to it.
    keys(QStringLiteral("Menu"));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 5000)) << "no menu";
    keys({QStringLiteral("Up"), QStringLiteral("Return")});
    ASSERT_EQ(clock.waitForExit(), 0) << "Exit did not end the program";

    const QString saved = clock.readSettings();
    EXPECT_EQ(setting(saved, QStringLiteral("Timer1")), QStringLiteral("1")) << saved.toStdString();
    EXPECT_EQ(setting(saved, QStringLiteral("Caption")), QStringLiteral("tea")) << saved.toStdString();
    EXPECT_EQ(setting(saved, QStringLiteral("Beep")), QStringLiteral("-1")) << saved.toStdString();
    EXPECT_EQ(setting(saved, QStringLiteral("Timer2")), QStringLiteral("0")) << saved.toStdString();
    EXPECT_EQ(setting(saved, QStringLiteral("EdgeColor")), QString::number(0xFF0000)) << saved.toStdString();
    EXPECT_EQ(setting(saved, QStringLiteral("FontSize")), QStringLiteral("20")) << saved.toStdString();
}

} // namespace
} // namespace maruclock::test
