// The real program under a Japanese and an English locale, on a private X server
// with openbox and a private session bus: the settings dialog and the toolkit's
// colour picker in the locale's language, and the alarm text of the first run.
#include "gui/GuiDriver.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace maruclock::test {
namespace {

struct LocaleRun {
    const char* locale; // LC_ALL; not generated on the machine, as Qt needs none
    QString settingsTitle;
    QString colourPickerTitle;
    QString firstAlarmText;
};

QString activeWindowName()
{
    return xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

QString setting(const QString& settings, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(settings).captured(1).trimmed();
}

TEST(LanguageGuiTest, TheDialogsAndTheFirstAlarmTextFollowTheLocale)
{
    ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
    const LocaleRun runs[] = {
        {"ja_JP.UTF-8", QStringLiteral("設定"), QStringLiteral("色を選択"), QStringLiteral("時間になりました")},
        {"en_US.UTF-8", QStringLiteral("Settings"), QStringLiteral("Select Color"), QStringLiteral("Time is up")},
    };
    for (const LocaleRun& run : runs) {
        SCOPED_TRACE(run.locale);
        const QStringList locale{QStringLiteral("LC_ALL=") + QLatin1String(run.locale)};
        ClockProcess clock;
        ASSERT_TRUE(clock.launch(QStringLiteral("[General]\n"), locale).has_value()) << "no clock window";
        EXPECT_EQ(clock.runCopy({QStringLiteral("--settings")}, locale).status, 0);
        EXPECT_TRUE(waitUntil([&] { return activeWindowName() == run.settingsTitle; }, 10'000))
            << "active: " << activeWindowName().toStdString();
        // The first swatch has the focus; Space opens its picker.
        xdotool({QStringLiteral("key"), QStringLiteral("space")});
        EXPECT_TRUE(waitUntil([&] { return activeWindowName() == run.colourPickerTitle; }, 10'000))
            << "active: " << activeWindowName().toStdString();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitUntil([&] { return activeWindowName() == run.settingsTitle; }, 5000));
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "the settings stayed open";

        EXPECT_EQ(clock.runCopy({QStringLiteral("--quit")}, locale).status, 0);
        EXPECT_EQ(clock.waitForExit(), 0);
        EXPECT_EQ(setting(clock.readSettings(), QStringLiteral("Caption")), run.firstAlarmText);
    }
}

} // namespace
} // namespace maruclock::test
