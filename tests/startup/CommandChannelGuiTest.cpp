// The command line against the real program: a running clock on a private Xvfb
// with openbox and a private session bus (dbus-run-session), and a second process
// with each command, checked from outside.
#include "gui/GuiDriver.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace maruclock::test {
namespace {

const QColor kBack(255, 255, 200);
const QColor kFore(0, 100, 0);

QString faceSettings(const QString& extra = {})
{
    // 0x00BBGGRR: the back and fore colours above, the hands far from both.
    return QStringLiteral("[General]\nBackColor=13172735\nForeColor=25600\nHourColor=255\nMinColor=16711935\n"
                          "SecColor=16763904\nEdgeColor=8388608\n")
        + extra;
}

QStringList args(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* a : list)
        result << QString::fromUtf8(a);
    return result;
}

// Fore-coloured pixels where the numerals 3, 6 and 9 stand in clock mode. A
// countdown of 5 minutes draws its dots at 72-degree steps instead, none of them
// there.
int numeralPixels(const QImage& shot, const QRect& window)
{
    const QRect client = window.adjusted(4, 4, -4, -4);
    const QPointF centre(client.left() + client.width() / 2.0, client.top() + client.height() / 2.0);
    const double radius = std::min(client.width(), client.height()) / 2.0;
    int count = 0;
    for (int y = client.top(); y <= client.bottom(); ++y) {
        for (int x = client.left(); x <= client.right(); ++x) {
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            const double r = std::hypot(dx, dy);
            // Clockwise from 12 o'clock, in degrees.
            const double angle = std::fmod(std::atan2(dx, -dy) * 180.0 / M_PI + 360.0, 360.0);
            const bool atNumeral = std::abs(angle - 90) < 9 || std::abs(angle - 180) < 9 || std::abs(angle - 270) < 9;
            if (atNumeral && r > radius * 0.6 && r < radius * 0.93 && isNear(shot.pixelColor(x, y), kFore, 60))
                ++count;
        }
    }
    return count;
}

// Clock mode shows the numerals; the countdown of 5 leaves their places empty.
constexpr int kNumerals = 15;
constexpr int kNoNumerals = 2;

// The read-out's band under the centre.
QImage readout(const QImage& shot, const QRect& window)
{
    const QRect client = window.adjusted(4, 4, -4, -4);
    return shot.copy(client.left() + client.width() / 4, client.center().y() + 2, client.width() / 2, client.height() / 7);
}

QString xprop(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The window ids of a root property holding a window list, as xprop prints them.
QStringList rootWindows(const char* property)
{
    const QString text = xprop({QStringLiteral("-root"), QString::fromLatin1(property)});
    QStringList ids;
    for (const QString& part : text.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << QString::number(part.trimmed().toULongLong(nullptr, 16));
    return ids;
}

QString activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")});
}

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "no private session bus";
    }

    QRect startClock(const QString& settings = faceSettings(), const QStringList& environment = {})
    {
        const auto window = clock.launch(settings, environment);
        EXPECT_TRUE(window.has_value()) << "the clock window did not appear";
        return window.value_or(QRect());
    }

    // The command, expected to be taken: status 0 and nothing on stderr.
    void command(const QStringList& arguments, const QStringList& environment = {})
    {
        const ClockProcess::CopyRun run = clock.runCopy(arguments, environment);
        EXPECT_EQ(run.status, 0) << arguments.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }

    ClockProcess clock;
};

// --- the face -----------------------------------------------------------------------

class CountdownCommandTest : public CommandTest {};

TEST_F(CountdownCommandTest, CountdownTurnsTheFaceIntoATimerDialAndStopTurnsItBack)
{
    const QRect window = startClock();
    ASSERT_GT(numeralPixels(screenshot(), window), kNumerals) << "no numerals in clock mode";

    command(args({"--countdown", "5"}));
    pause(1200);
    const QImage first = screenshot();
    first.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("countdown-face.png"));
    EXPECT_LE(numeralPixels(first, window), kNoNumerals) << "the numerals are still shown";
    // The remaining seconds: a read-out that changes every second.
    pause(1100);
    EXPECT_NE(readout(screenshot(), window), readout(first, window)) << "the read-out does not count";

    command(args({"--stop"}));
    pause(1200);
    EXPECT_GT(numeralPixels(screenshot(), window), kNumerals) << "still in countdown mode";
    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0);
}

TEST_F(CountdownCommandTest, ACommandWithNoClockRunningStartsTheClockAndPerformsIt)
{
    clock.writeSettings(faceSettings());
    clock.start({}, args({"--countdown", "5"}));
    const auto window = clock.waitForWindow();
    ASSERT_TRUE(window.has_value());
    pause(1500);
    EXPECT_LE(numeralPixels(screenshot(), *window), kNoNumerals) << "not in countdown mode";
    EXPECT_TRUE(clock.running());
    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
}

TEST_F(CountdownCommandTest, ACommandRightAfterTheFirstStartWaitsForItsChannel)
{
    clock.writeSettings(faceSettings());
    clock.start();
    // The first copy holds the lock once it has written its process id into it;
    // its window and channel come later.
    const QString pid = QString::number(clock.processId()) + QLatin1Char('\n');
    ASSERT_TRUE(waitUntil([&] {
        QFile lock(clock.runtimePath() + QStringLiteral("/maruclock.lock"));
        return lock.open(QIODevice::ReadOnly) && QString::fromLatin1(lock.readAll()) == pid;
    }, 10'000));
    command(args({"--countdown", "5"}));
    const auto window = clock.waitForWindow();
    ASSERT_TRUE(window.has_value());
    pause(1500);
    EXPECT_LE(numeralPixels(screenshot(), *window), kNoNumerals) << "the countdown was lost";
}

TEST_F(CountdownCommandTest, QuitWithNoClockRunningDoesNothing)
{
    const ClockProcess::CopyRun run = clock.runCopy(args({"--quit"}), {}, 5000);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(QFileInfo::exists(clock.settingsPath())) << "a clock was started and saved its settings";
}

// The alarm keeps what its OK button ends: no new countdown, stop or settings
// until it is confirmed; Quit still ends the clock, saving.
TEST_F(CountdownCommandTest, WhileTheAlarmIsOpenOnlyActivateAndQuitAreTaken)
{
    // Ten times as fast: the minute's countdown rings after 6 s.
    QStringList fast = fakeTimeEnvironment(QStringLiteral("+0 x10"));
    fast.removeIf([](const QString& entry) { return entry.startsWith(QLatin1String("FAKETIME_DONT_FAKE_MONOTONIC")); });
    startClock(faceSettings(QStringLiteral("Caption=wake up\n")), fast);
    command(args({"--countdown", "1"}));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 30'000)) << "no alarm";
    screenshot().save(QStringLiteral("alarm.png"));

    for (const QStringList& refused : {args({"--countdown", "5"}), args({"--stop"}), args({"--settings"})}) {
        const ClockProcess::CopyRun run = clock.runCopy(refused);
        EXPECT_EQ(run.status, 1) << refused.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("the alarm is open"))) << run.err.toStdString();
        // One line of ours (Qt D-Bus may add an exit-time warning of its own).
        EXPECT_TRUE(run.err.startsWith(QLatin1String("maruclock: ")) && run.err.count(QLatin1String("maruclock:")) == 1)
            << run.err.toStdString();
    }
    command({});
    pause(500);
    EXPECT_EQ(visibleWindows(clock), 2) << "the alarm closed, or another window opened";

    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("\nCaption=wake up\n")));
    EXPECT_TRUE(clock.readSettings().contains(QStringLiteral("[Window]\n")));
}

// --- windows --------------------------------------------------------------------------

class WindowCommandTest : public CommandTest {};

TEST_F(WindowCommandTest, APlainSecondStartBringsTheClockToTheFrontOnTheCurrentDesktop)
{
    const QRect window = startClock();
    // A window over the clock, which takes the focus.
    QProcess cover;
    cover.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"),
        QStringLiteral("%1x%2+%3+%4").arg(window.width() + 100).arg(window.height() + 100).arg(window.x() - 50).arg(window.y() - 50)});
    ASSERT_TRUE(cover.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return !activeWindow().isEmpty() && activeWindow() != clock.windowId(); }, 10'000));
    ASSERT_NE(rootWindows("_NET_CLIENT_LIST_STACKING").value(rootWindows("_NET_CLIENT_LIST_STACKING").size() - 1),
        clock.windowId());

    const ClockProcess::CopyRun run = clock.runCopy({}, {}, 5000);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000)) << "not activated";
    EXPECT_EQ(rootWindows("_NET_CLIENT_LIST_STACKING").value(rootWindows("_NET_CLIENT_LIST_STACKING").size() - 1),
        clock.windowId()) << "not on top";

    // From another desktop the clock comes to the current one.
    if (xdotool({QStringLiteral("get_num_desktops")}).toInt() > 1) {
        xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")});
        ASSERT_TRUE(waitUntil([] { return xdotool({QStringLiteral("get_desktop")}) == QLatin1String("1"); }, 5000));
        EXPECT_EQ(clock.runCopy({}, {}, 5000).status, 0);
        EXPECT_TRUE(waitUntil([&] {
            return xdotool({QStringLiteral("get_desktop_for_window"), clock.windowId()}) == QLatin1String("1");
        }, 5000)) << "the clock stayed on its desktop";
        EXPECT_EQ(xdotool({QStringLiteral("get_desktop")}), QStringLiteral("1")) << "the desktop was switched";
        EXPECT_TRUE(waitUntil([&] { return activeWindow() == clock.windowId(); }, 5000));
    }
    cover.kill();
    cover.waitForFinished();
}

TEST_F(WindowCommandTest, SettingsOpensOneDialogInFrontAndQuitSavesAndEnds)
{
    startClock(faceSettings(QStringLiteral("Timer1=5\nMyNote=kept\n")));
    command(args({"--settings"}));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 10'000)) << "no settings dialog";
    EXPECT_TRUE(waitUntil([&] {
        return xdotool({QStringLiteral("getwindowname"), activeWindow()}) == QStringLiteral("設定");
    }, 5000)) << "the dialog is not the active window";
    screenshot().save(QStringLiteral("settings.png"));

    command(args({"--settings"}));
    pause(700);
    EXPECT_EQ(visibleWindows(clock), 2) << "a second dialog";
    // A countdown goes on behind the dialog.
    command(args({"--countdown", "3"}));

    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
    const QString saved = clock.readSettings();
    EXPECT_TRUE(saved.contains(QStringLiteral("\nMyNote=kept\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\nTimer1=5\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\nBeep=0\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("[Window]\nX="))) << saved.toStdString();
}

TEST_F(WindowCommandTest, QuitSavesTheSettingsAsTheMenuExitDoes)
{
    const QRect window = startClock(faceSettings(QStringLiteral("MyNote=kept\n")));
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()),
        QString::number(window.center().y() + window.height() / 5), QStringLiteral("click"), QStringLiteral("--repeat"),
        QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    pause(500);
    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
    const QString saved = clock.readSettings();
    EXPECT_TRUE(saved.contains(QStringLiteral("\nRound=0\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\nMyNote=kept\n"))) << saved.toStdString();
}

// --- the command line and the channels ----------------------------------------------------

class CommandLineProcessTest : public CommandTest {};

TEST_F(CommandLineProcessTest, BadCommandLinesExitWithTwoAndLeaveTheRunningClockAlone)
{
    const QRect window = startClock();
    const QString settings = clock.readSettings();
    const struct {
        QStringList arguments;
        const char* message;
    } rows[] = {
        {args({"--countdown", "0"}), "maruclock: --countdown takes a whole number of minutes from 1 to 32767, not '0'"},
        {args({"--countdown", "abc"}), "not 'abc'"},
        {args({"--countdown", "40000"}), "not '40000'"},
        {args({"--countdown"}), "missing value after '--countdown'"},
        {args({"--bogus"}), "maruclock: unknown option '--bogus'"},
        {args({"--stop", "--quit"}), "one command at a time"},
        {args({"--autostart", "maybe"}), "on or off"},
    };
    for (const auto& row : rows) {
        const QString line = row.arguments.join(QLatin1Char(' '));
        SCOPED_TRACE(line.toStdString());
        const ClockProcess::CopyRun run = clock.runCopy(row.arguments, {}, 5000);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.message))) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QLatin1Char('\n')) && run.err.count(QLatin1Char('\n')) == 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_TRUE(clock.running());
    EXPECT_EQ(visibleWindows(clock), 1);
    EXPECT_GT(numeralPixels(screenshot(), window), kNumerals) << "the clock left clock mode";
    EXPECT_EQ(clock.readSettings(), settings);
}

TEST_F(CommandLineProcessTest, HelpVersionAndAutostartNeedNoDisplayAndNoClock)
{
    const QStringList noDisplay{QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY="),
        QStringLiteral("QT_QPA_PLATFORM=xcb")};
    const ClockProcess::CopyRun help = clock.runCopy(args({"--help"}), noDisplay, 5000);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: maruclock"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QLatin1String("--countdown MINUTES")));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const ClockProcess::CopyRun version = clock.runCopy(args({"-v"}), noDisplay, 5000);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^maruclock \\d+\\.\\d+\\.\\d+\\n$")).match(version.out).hasMatch())
        << version.out.toStdString();
    EXPECT_EQ(clock.runCopy(args({"--bogus"}), noDisplay, 5000).status, 2);

    const QString entry = clock.configPath() + QStringLiteral("/autostart/maruclock.desktop");
    const ClockProcess::CopyRun on = clock.runCopy(args({"--autostart", "on"}), noDisplay, 5000);
    EXPECT_EQ(on.status, 0) << on.err.toStdString();
    EXPECT_TRUE(on.out.contains(entry)) << on.out.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + QFileInfo(ClockProcess::binary()).canonicalFilePath()
        + QLatin1Char('\n'))) << text.toStdString();
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    if (validate.waitForStarted()) {
        validate.waitForFinished();
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    const ClockProcess::CopyRun off = clock.runCopy(args({"--autostart", "off"}), noDisplay, 5000);
    EXPECT_EQ(off.status, 0);
    EXPECT_TRUE(off.out.contains(QLatin1String("removed"))) << off.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(clock.settingsPath())) << "a clock was started";
}

TEST_F(CommandLineProcessTest, WithoutASessionBusAPrivateSocketCarriesTheCommands)
{
    const QStringList noBus{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus")};
    const QRect window = startClock(faceSettings(), noBus);
    const QFileInfo socket(clock.runtimePath() + QStringLiteral("/maruclock.socket"));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socket.filePath()); }, 5000)) << "no socket";
    QFileInfo fresh(socket.filePath());
    EXPECT_EQ(fresh.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                  | QFileDevice::WriteOther),
        QFileDevice::Permissions()) << "others may use the socket";

    command(args({"--countdown", "5"}), noBus);
    pause(1200);
    EXPECT_LE(numeralPixels(screenshot(), window), kNoNumerals) << "not in countdown mode";
    // The bus would not do: the clock took no name there.
    const ClockProcess::CopyRun viaBus = clock.runCopy(args({"--stop"}), {}, 15'000);
    EXPECT_EQ(viaBus.status, 0) << "the socket is found whatever the bus";

    command(args({"--quit"}), noBus);
    EXPECT_EQ(clock.waitForExit(), 0);
    EXPECT_FALSE(QFileInfo::exists(socket.filePath())) << "the socket was left behind";
}

TEST_F(CommandLineProcessTest, ARenamedCopyIsAnInstanceOfItsOwn)
{
    QTemporaryDir folder;
    const QString copyPath = folder.filePath(QStringLiteral("myclock"));
    ASSERT_TRUE(QFile::copy(ClockProcess::binary(), copyPath));
    ClockProcess renamed;
    renamed.setProgram(copyPath);
    renamed.shareFoldersWith(clock);

    const QRect window = startClock();
    const QString settings = clock.readSettings();
    renamed.writeSettings(faceSettings());
    renamed.start();
    const auto copyWindow = renamed.waitForWindow();
    ASSERT_TRUE(copyWindow.has_value()) << "the renamed copy gave way to the clock";
    xdotool({QStringLiteral("windowmove"), renamed.windowId(), QString::number(window.right() + 40),
        QString::number(window.top())});
    pause(700);
    const QRect moved = renamed.waitForWindow().value_or(QRect());

    const ClockProcess::CopyRun run = renamed.runCopy(args({"--countdown", "5"}));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    pause(1200);
    const QImage shot = screenshot();
    EXPECT_LE(numeralPixels(shot, moved), kNoNumerals) << "the renamed copy is not counting down";
    EXPECT_GT(numeralPixels(shot, window), kNumerals) << "the clock took the renamed copy's command";

    EXPECT_EQ(renamed.runCopy(args({"--quit"})).status, 0);
    EXPECT_EQ(renamed.waitForExit(), 0);
    EXPECT_TRUE(renamed.readSettings().contains(QStringLiteral("[Window]\n")));
    EXPECT_TRUE(clock.running()) << "the clock ended with the renamed copy";
    EXPECT_EQ(clock.readSettings(), settings);
}

} // namespace
} // namespace maruclock::test
