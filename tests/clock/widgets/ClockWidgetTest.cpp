#include "alarm/widgets/AlarmDialog.h"
#include "clock/widgets/ClockWidget.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("clock_window_test"));

// The real clock window on the offscreen platform, at a fake time and with its
// settings in a private directory.
class ClockWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }

    void writeSettings(const char* text)
    {
        QFile file(config.filePath(QStringLiteral("maruclock-test.ini")));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    void chooseMenuItem(ClockWidget& clock, int index)
    {
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(1, 1), clock.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&clock, &keyboard);
        auto* action = clock.findChild<QAction*>(QStringLiteral("mnuP%1").arg(index));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    // Moves the fake clock on and lets the window's tick see it.
    void advance(std::int64_t milliseconds)
    {
        time.advance(milliseconds);
        QTest::qWait(250);
    }

    QTemporaryDir config;
    ClockSettings settings;
    FakeTimeSource time{at(10, 0, 0, 200)};
    CountingBeeper beeper;
};

TEST_F(ClockWidgetTest, TheFaceGoesOnWhileTheAlarmIsOpen)
{
    writeSettings("[General]\nTimer1=1\n");
    SettingsFile file(config.filePath(QStringLiteral("maruclock-test.ini")).toStdString());
    // Ticks every 100 ms of the wall clock: the fake clock runs faster than the real one.
    ClockWidget clock(settings, file, time, beeper, std::chrono::milliseconds(100));
    clock.load();
    clock.show();
    chooseMenuItem(clock, 4);
    ASSERT_EQ(clock.controller().countdownMinutes(), 1);

    std::vector<std::string> readoutsWhileOpen;
    std::vector<QImage> facesWhileOpen;
    // The fake clock moves on one second every 150 ms of real time.
    QTimer clockHand;
    QObject::connect(&clockHand, &QTimer::timeout, [&] {
        time.advance(1000);
        if (QApplication::activeModalWidget() != nullptr) {
            readoutsWhileOpen.push_back(clock.controller().readout());
            facesWhileOpen.push_back(clock.grab().toImage());
        }
    });
    clockHand.start(150);
    QTimer::singleShot(60 * 150 + 1500, [&] {
        auto* alarm = dynamic_cast<AlarmDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(alarm, nullptr) << "no alarm open";
        alarm->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QTimer::singleShot(60 * 150 + 2000, [] { QApplication::exit(); });
    QApplication::exec();

    // The face was repainted every second (the second hand moved on), its read-out
    // staying at zero.
    ASSERT_GE(readoutsWhileOpen.size(), 5u);
    EXPECT_NE(facesWhileOpen.front(), facesWhileOpen.back());
    for (const std::string& readout : readoutsWhileOpen)
        EXPECT_EQ(readout, "0");
    EXPECT_GT(beeper.beeps, 0);
    EXPECT_EQ(clock.controller().countdownMinutes(), 0);
    clock.close();
}

TEST_F(ClockWidgetTest, AssistiveTechnologyReadsTheTimeAsTheReadOutShowsIt)
{
    writeSettings("[General]\nTimer1=1\n");
    SettingsFile file(config.filePath(QStringLiteral("maruclock-test.ini")).toStdString());
    // Ticks every 100 ms of the wall clock, so that advance() sees a tick.
    ClockWidget clock(settings, file, time, beeper, std::chrono::milliseconds(100));
    clock.load();
    clock.show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&clock);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:00"));
    EXPECT_EQ(window->text(QAccessible::Description), QStringLiteral("時刻"));
    advance(59'000);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:00"));
    advance(1'000);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:01"));

    chooseMenuItem(clock, 4); // the one-minute countdown
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("60"));
    EXPECT_EQ(window->text(QAccessible::Description), QStringLiteral("残り秒数"));
    advance(1'000);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("59"));
    chooseMenuItem(clock, 7); // stop
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:01"));
    EXPECT_EQ(window->text(QAccessible::Description), QStringLiteral("時刻"));
    clock.close();
}

TEST_F(ClockWidgetTest, MenuFromTheKeyboardStartsAtItsFirstItemEscapeClosesItAndTheClockGetsTheKeysBack)
{
    writeSettings("[General]\nTimer1=1\nTimer2=0\nTimer3=0\n");
    SettingsFile file(config.filePath(QStringLiteral("maruclock-test.ini")).toStdString());
    ClockWidget clock(settings, file, time, beeper);
    clock.load();
    clock.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&clock)) << "a clock just started takes the keyboard";

    QTest::keyClick(&clock, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = clock.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("mnuP0"));
    // Every item has its caption as its accessible name; separators are no items.
    QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(accessibleMenu, nullptr);
    EXPECT_EQ(accessibleMenu->text(QAccessible::Name), QStringLiteral("ポップアップ"));
    QStringList names;
    for (int i = 0; i < accessibleMenu->childCount(); ++i) {
        QAccessibleInterface* item = accessibleMenu->child(i);
        if (item->role() != QAccessible::Separator && !item->state().invisible)
            names << item->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("設定"), QStringLiteral("常に手前"), QStringLiteral("1分"),
                         QStringLiteral("中止"), QStringLiteral("終了")}));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());

    // Enter on the first item opens the settings; once they close, the clock has the
    // keyboard again.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), clock.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&clock, &menuKey);
    ASSERT_TRUE(menu->isVisible());
    bool settingsOpened = false;
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        settingsOpened = dialog != nullptr && dialog->objectName() == QLatin1String("frmSet");
        if (dialog != nullptr)
            dialog->reject();
    });
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(settingsOpened);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&clock));
    clock.close();
}

} // namespace
} // namespace maruclock::test
