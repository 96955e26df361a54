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

#include <memory>
#include <optional>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("clock_window_test"));

// The real clock window on the offscreen platform, at a fake time and with its
// settings in a private directory.
class ClockWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }

    // The clock window from these settings, loaded and shown. Its tick period is
    // 100 ms of the wall clock, so that a move of the fake clock shows soon.
    ClockWidget& startClock(const char* text)
    {
        const QString path = config.filePath(QStringLiteral("maruclock-test.ini"));
        QFile stored(path);
        stored.open(QIODevice::WriteOnly);
        stored.write(text);
        stored.close();
        settingsFile.emplace(path.toStdString());
        clockWindow = std::make_unique<ClockWidget>(settings, *settingsFile, time, beeper, std::chrono::milliseconds(100));
        clockWindow->load();
        clockWindow->show();
        return *clockWindow;
    }

    void chooseMenuItem(ClockWidget& clock, int index)
    {
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(1, 1), clock.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&clock, &keyboard);
        auto* action = clock.findChild<QAction*>(QStringLiteral("mnuP%1").arg(index));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    // Moves the fake clock on and waits for the window's tick to show it: the face
    // changes, at least its second hand.
    void advance(ClockWidget& clock, std::int64_t milliseconds)
    {
        const QImage before = clock.grab().toImage();
        time.advance(milliseconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return clock.grab().toImage() != before; }, kDeadlineMs)) << "no tick";
    }

    static constexpr int kDeadlineMs = 10'000;

    QTemporaryDir config;
    ClockSettings settings;
    FakeTimeSource time{at(10, 0, 0, 200)};
    CountingBeeper beeper;
    std::optional<SettingsFile> settingsFile; // outlives the clock, which saves to it as it closes
    std::unique_ptr<ClockWidget> clockWindow;
};

// The alarm that is open now, if any.
AlarmDialog* openAlarm()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmBeep") && window->isVisible())
            return dynamic_cast<AlarmDialog*>(window);
    }
    return nullptr;
}

bool menuShown(ClockWidget& clock)
{
    const auto* menu = clock.findChild<QMenu*>();
    return menu != nullptr && menu->isVisible();
}

TEST_F(ClockWidgetTest, WhileTheAlarmIsOpenTheClockTakesNoInputAndItsFaceGoesOnUntilOk)
{
    ClockWidget& clock = startClock("[General]\nTimer1=1\n");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));
    chooseMenuItem(clock, 4);
    ASSERT_EQ(clock.controller().countdownMinutes(), 1);

    advance(clock, 59'000);
    EXPECT_EQ(openAlarm(), nullptr);
    time.advance(1'000);
    ASSERT_TRUE(QTest::qWaitFor([] { return openAlarm() != nullptr; }, kDeadlineMs)) << "no alarm open";
    AlarmDialog& alarm = *openAlarm();
    EXPECT_FALSE(alarm.isModal());
    EXPECT_TRUE(clock.controller().alarmOpen());

    // Neither a double-click nor the menu, from the mouse or the keyboard, reaches it.
    const bool round = clock.controller().round();
    QTest::mouseDClick(&clock, Qt::LeftButton, {}, clock.rect().center());
    EXPECT_EQ(clock.controller().round(), round) << "a double-click switched the shape";
    QTest::keyClick(&clock, Qt::Key_F10, Qt::ShiftModifier);
    QContextMenuEvent click(QContextMenuEvent::Mouse, clock.rect().center(), clock.mapToGlobal(clock.rect().center()));
    QApplication::sendEvent(&clock, &click);
    EXPECT_FALSE(menuShown(clock)) << "the menu opened";

    // The face is repainted every second (the second hand moves on), its read-out
    // staying at zero, and the alarm beeps.
    for (int second = 1; second <= 3; ++second) {
        advance(clock, 1000);
        EXPECT_EQ(clock.controller().readout(), "0");
        EXPECT_EQ(openAlarm(), &alarm);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return beeper.beeps > 0; }, kDeadlineMs)) << "no beep";

    alarm.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(clock.controller().alarmOpen());
    EXPECT_EQ(clock.controller().countdownMinutes(), 0);
    advance(clock, 1000);
    EXPECT_EQ(clock.controller().readout(), "10:01");
    QTest::mouseDClick(&clock, Qt::LeftButton, {}, clock.rect().center());
    EXPECT_NE(clock.controller().round(), round) << "the clock takes no input after OK";
    clock.close();
}

// Whether Qt holds the alarm's input back for a modal dialog, as it tells the alarm.
class AlarmBlockedWatch : public QObject {
public:
    AlarmBlockedWatch() { QApplication::instance()->installEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->objectName() == QLatin1String("frmBeep")
            && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked))
            blocked = event->type() == QEvent::WindowBlocked;
        return false;
    }
};

// An alarm that came while the settings dialog was open could not be clicked: the
// dialog held the input of every window, not only the clock's.
TEST_F(ClockWidgetTest, AnOpenSettingsDialogLeavesTheAlarmItsInput)
{
    ClockWidget& clock = startClock("[General]\nTimer1=1\n");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));
    chooseMenuItem(clock, 4);
    chooseMenuItem(clock, 0);
    ASSERT_TRUE(clock.controller().settingsOpen());

    const AlarmBlockedWatch input;
    advance(clock, 59'000);
    time.advance(1'000);
    ASSERT_TRUE(QTest::qWaitFor([] { return openAlarm() != nullptr; }, kDeadlineMs)) << "no alarm open";
    EXPECT_FALSE(input.blocked) << "the settings dialog holds the alarm's input";
    openAlarm()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(clock.controller().settingsOpen());
    qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
    clock.close();
}

TEST_F(ClockWidgetTest, AssistiveTechnologyReadsTheTimeAsTheReadOutShowsIt)
{
    ClockWidget& clock = startClock("[General]\nTimer1=1\n");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&clock);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:00"));
    EXPECT_EQ(window->text(QAccessible::Description), QStringLiteral("時刻"));
    advance(clock, 59'000);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:00"));
    advance(clock, 1'000);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:01"));

    chooseMenuItem(clock, 4); // the one-minute countdown
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("60"));
    EXPECT_EQ(window->text(QAccessible::Description), QStringLiteral("残り秒数"));
    advance(clock, 1'000);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("59"));
    chooseMenuItem(clock, 7); // stop
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("10:01"));
    EXPECT_EQ(window->text(QAccessible::Description), QStringLiteral("時刻"));
    clock.close();
}

TEST_F(ClockWidgetTest, MenuFromTheKeyboardStartsAtItsFirstItemEscapeClosesItAndTheClockGetsTheKeysBack)
{
    ClockWidget& clock = startClock("[General]\nTimer1=1\nTimer2=0\nTimer3=0\n");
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
    QTest::keyClick(menu, Qt::Key_Return);
    const auto settingsDialog = [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return settingsDialog() != nullptr; }, kDeadlineMs));
    EXPECT_EQ(settingsDialog()->objectName(), QStringLiteral("frmSet"));
    EXPECT_TRUE(clock.controller().settingsOpen());
    settingsDialog()->reject();
    EXPECT_FALSE(clock.controller().settingsOpen());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&clock));
    clock.close();
}

} // namespace
} // namespace maruclock::test
