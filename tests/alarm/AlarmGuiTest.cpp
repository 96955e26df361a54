// The real program on a private X server with a window manager and a private
// PulseAudio daemon (scripts/with-xvfb --wm --pulse): the alarm of a one-minute
// countdown and the hourly chime, seen on the screen and heard on the sound server.
// Leaves its screenshots in the build folder.
#include "SilentServer.h"
#include "SinkRecorder.h"
#include "gui/GuiDriver.h"

#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <memory>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QCoreApplication>("alarm_gui_test"));

// Face colours far from each other and from the dialog's grey; 0x00BBGGRR stored.
const QColor kBack(250, 230, 90);
const QColor kFore(0, 100, 0);

int stored(QColor c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The design of the dialog at 96 dpi: 4110 x 2115 twips centred on the 1024 x 768
// screen, OK (1300 x 315 twips) at 1405, 1140 on it.
const QRect kDialog(375, 313, 274, 141);
const QPoint kOkCentre(375 + 94 + 43, 313 + 76 + 10);

// The program's visible windows other than the clock.
QStringList otherWindows(const ClockProcess& clock)
{
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
        QString::number(clock.processId()), QStringLiteral("--class"), QStringLiteral("maruclock")});
    QStringList others = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    others.removeAll(clock.windowId());
    return others;
}

QString windowStates(const QString& windowId)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

void keys(const QStringList& names)
{
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + names);
}

class AlarmGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
        ASSERT_TRUE(sink.start()) << "no sound server to record (run under scripts/with-xvfb --pulse)";
    }

    QRect startClock(const QString& settings, const QStringList& environment = {})
    {
        const auto window = clock.launch(settings, environment);
        EXPECT_TRUE(window.has_value()) << "the clock window did not appear";
        return window.value_or(QRect());
    }

    SinkRecorder sink;
    ClockProcess clock;
};

TEST_F(AlarmGuiTest, OneMinuteCountdownRaisesTheBeepingAlarmAboveTheClockAndOkEndsIt)
{
    // A top-most, rectangular clock placed so that the dialog covers its top.
    const QRect window = startClock(QStringLiteral("[General]\nRound=0\nTopMost=-1\nTimer1=1\nBackColor=%1\nForeColor=%2\n"
                                                   "[Window]\nX=430\nY=380\n")
                                        .arg(stored(kBack))
                                        .arg(stored(kFore)));
    const QRect client = window.adjusted(4, 4, -4, -4);
    const QRect covered = client.intersected(kDialog);
    // The lower numerals (5, 6, 7), below the read-out and clear of the dialog.
    const QRect lower(client.left(), client.center().y() + client.height() / 4, client.width(),
        client.bottom() - client.center().y() - client.height() / 4);
    ASSERT_GT(covered.height(), 30) << "the clock is not under the dialog";
    ASSERT_GT(lower.top(), kDialog.bottom());

    const int numeralPixels = countNear(screenshot(), lower, kFore, 60);
    ASSERT_GT(numeralPixels, 30) << "no numerals in clock mode";

    // The countdown through the popup menu: 設定, 常に手前, then 1分.
    xdotool({QStringLiteral("mousemove"), QString::number(client.center().x()), QString::number(lower.center().y()),
        QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 5000)) << "no popup menu";
    keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000));
    const auto dotsOnly = [&](const QImage& s) { return countNear(s, lower, kFore, 60) < numeralPixels / 3; };
    ASSERT_TRUE(dotsOnly(screenWhen(dotsOnly))) << "the countdown did not start";
    sink.collect();
    ASSERT_TRUE(sink.sounds().empty()) << "sound before the alarm";

    QStringList dialogs;
    ASSERT_TRUE(waitUntil([&] { return !(dialogs = otherWindows(clock)).isEmpty(); }, 70'000)) << "no alarm";
    ASSERT_EQ(dialogs.size(), 1) << "windows besides the clock: " << dialogs.join(QLatin1Char(' ')).toStdString();
    const QString dialog = dialogs.front();
    // The text band above the button shows the alarm text.
    const QRect textBand(kDialog.left(), kDialog.top() + 44, kDialog.width(), 32);
    QImage shot = screenWhen([&](const QImage& s) {
        return countNear(s, covered, kBack) == 0 && countNear(s, textBand, QColor(0, 0, 0), 100) > 40;
    });
    shot.save(QStringLiteral("alarm-dialog.png"));

    EXPECT_EQ(geometryOf(dialog), kDialog) << "not centred on the screen";
    EXPECT_EQ(countNear(shot, covered, kBack), 0) << "the top-most clock shows through the dialog";
    const QString states = windowStates(dialog);
    EXPECT_TRUE(states.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << states.toStdString();
    EXPECT_TRUE(states.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"))) << states.toStdString();
    EXPECT_GT(countNear(shot, textBand, QColor(0, 0, 0), 100), 40) << "no alarm text";

    // It leaves the keyboard with the clock, where the countdown was started, which
    // waits for it: neither Escape nor the window manager's close (openbox: Alt+F4)
    // reaches the clock.
    EXPECT_EQ(xdotool({QStringLiteral("getactivewindow")}), clock.windowId()) << "the alarm took the keyboard";
    keys({QStringLiteral("Escape"), QStringLiteral("alt+F4")});
    pause(700);
    EXPECT_TRUE(clock.running()) << "Alt+F4 closed the clock";
    EXPECT_EQ(otherWindows(clock), QStringList{dialog}) << "Escape or Alt+F4 closed the alarm";

    // Gone to, it has the keyboard, and neither Escape nor the window manager's close
    // dismisses it.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog});
    EXPECT_EQ(xdotool({QStringLiteral("getactivewindow")}), dialog);
    keys({QStringLiteral("Escape"), QStringLiteral("alt+F4")});
    pause(700);
    EXPECT_EQ(otherWindows(clock), QStringList{dialog}) << "Escape or Alt+F4 closed the alarm";

    // It has been beeping through the sound server every half second.
    sink.collect();
    const std::vector<double> beeps = sink.sounds();
    ASSERT_GE(beeps.size(), 3u) << "the alarm is not heard";
    // On average: a late beep of a loaded machine is followed by an early one.
    const double spacing = (beeps.back() - beeps.front()) / static_cast<double>(beeps.size() - 1);
    EXPECT_GT(spacing, 0.35);
    EXPECT_LT(spacing, 0.8);

    xdotool({QStringLiteral("mousemove"), QString::number(kOkCentre.x()), QString::number(kOkCentre.y()),
        QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return otherWindows(clock).isEmpty(); }, 5000)) << "OK did not close the alarm";
    sink.collect();
    const std::size_t atOk = sink.size();
    pause(1500); // for the beeping that must not follow
    shot = screenWhen([&](const QImage& s) {
        return countNear(s, lower, kFore, 60) > numeralPixels * 2 / 3 && countNear(s, covered, kBack) > 0;
    });
    shot.save(QStringLiteral("after-alarm.png"));
    EXPECT_GT(countNear(shot, lower, kFore, 60), numeralPixels * 2 / 3) << "the numerals did not come back";
    EXPECT_GT(countNear(shot, covered, kBack), 0) << "the clock under the dialog was not uncovered";
    sink.collect();
    EXPECT_TRUE(sink.sounds(atOk + SinkRecorder::kRate / 5).empty()) << "beeping after OK";

    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0);
}

TEST_F(AlarmGuiTest, TheChimeBeepsThreeTimesTwoSecondsApartAtThreeOClock)
{
    startClock(QStringLiteral("[General]\nBeep=-1\n"), fakeTimeEnvironment(QStringLiteral("@2026-03-01 14:59:56")));
    sink.collect();
    const std::size_t atStart = sink.size();
    // 15:00:02 to 15:00:06 is at most ten seconds away; then a quiet spell.
    pause(13'000);
    sink.collect();
    const std::vector<double> beeps = sink.sounds(atStart);
    ASSERT_EQ(beeps.size(), 3u) << "the chime is not heard three times";
    for (std::size_t i = 1; i < beeps.size(); ++i) {
        EXPECT_GT(beeps[i] - beeps[i - 1], 1.5) << "beep " << i;
        EXPECT_LT(beeps[i] - beeps[i - 1], 2.5) << "beep " << i;
    }
}

// A sound server that takes the connection and never answers: the chime's first
// beep is stuck on it and the X bell rings in its place, and the stuck sound thread
// holds up neither the end nor the settings written at it.
TEST(HungSoundServerTest, TheClockChimesOnAndEndsAtOnceWithItsSettingsWritten)
{
    ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
    const SilentServer hung;
    ASSERT_TRUE(hung.listening());
    ClockProcess clock;
    QStringList environment = fakeTimeEnvironment(QStringLiteral("@2026-03-01 14:59:56"));
    environment << QStringLiteral("PULSE_SERVER=") + QString::fromStdString(hung.address())
                << QStringLiteral("CANBERRA_DRIVER=pulse");
    ASSERT_TRUE(clock.launch(QStringLiteral("[General]\nBeep=-1\nTimer2=7\n"), environment).has_value());
    // 15:00:02 to 15:00:06: three beeps, the first on the hung server.
    pause(10'000);
    ASSERT_TRUE(clock.running());
    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0) << "did not end, or not cleanly";
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("Timer2=7"))) << clock.readSettings().toStdString();
}

} // namespace
} // namespace maruclock::test
