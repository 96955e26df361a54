#include "alarm/widgets/AlarmDialog.h"
#include "clock/widgets/ClockWidget.h"
#include "support/FakeClockView.h"
#include "support/FakeTimeSource.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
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

    QTemporaryDir config;
    ClockSettings settings;
    FakeTimeSource time{at(10, 0, 0, 200)};
    CountingBeeper beeper;
};

TEST_F(ClockWidgetTest, TheFaceGoesOnWhileTheAlarmIsOpen)
{
    writeSettings("[General]\nTimer1=1\n");
    SettingsFile file(config.filePath(QStringLiteral("maruclock-test.ini")).toStdString());
    ClockWidget clock(settings, file, time, beeper);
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

} // namespace
} // namespace maruclock::test
