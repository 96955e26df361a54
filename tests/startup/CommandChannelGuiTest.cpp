// The command line against the real program: a running clock on a private Xvfb
// with openbox and a private session bus (dbus-run-session), and a second process
// with each command, checked from outside.
#include "gui/GuiDriver.h"
#include "startup/InstanceAddress.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <fstream>
#include <memory>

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

// The resident set of a process in KiB (VmRSS, or VmHWM for its largest so far).
long residentKiB(qint64 pid, const std::string& field = "VmRSS:")
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stol(line.substr(field.size()));
    }
    return -1;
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

    // Waits until the face in window is in countdown mode (or, with false, in clock mode).
    bool waitForCountdownFace(const QRect& window, bool countdown = true)
    {
        return waitUntil([&] {
            const int numerals = numeralPixels(screenshot(), window);
            return countdown ? numerals <= kNoNumerals : numerals > kNumerals;
        }, 10'000);
    }

    // Waits until the read-out shows something other than it did in shot.
    bool waitForAnotherReadout(const QImage& shot, const QRect& window, int timeoutMs = 3000)
    {
        return waitUntil([&] { return readout(screenshot(), window) != readout(shot, window); }, timeoutMs);
    }

    // The start of each line the program writes on its own: its name.
    QString prefix() const { return clock.name() + QStringLiteral(": "); }

    // Starts another program's window over the clock's window, and waits until it
    // has the keyboard.
    bool coverWith(QProcess& cover, const QRect& window)
    {
        cover.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"),
            QStringLiteral("%1x%2+%3+%4").arg(window.width() + 100).arg(window.height() + 100).arg(window.x() - 50).arg(window.y() - 50)});
        return cover.waitForStarted() && waitUntil([&] {
            const QString active = activeWindow();
            return !active.isEmpty() && !visibleWindowIds(clock).contains(active);
        }, 10'000);
    }

    // Waits until one of the clock's windows has the keyboard again: a command that
    // brings the clock to the front has been carried out, after all that came before
    // it, and the window manager has done what the clock asked of it until then.
    bool waitUntilTheClockIsInFront()
    {
        return waitUntil([&] { return visibleWindowIds(clock).contains(activeWindow()); }, 10'000);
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
    EXPECT_TRUE(waitForCountdownFace(window)) << "the numerals are still shown";
    const QImage first = screenshot();
    first.copy(window.adjusted(-10, -10, 10, 10)).save(QStringLiteral("countdown-face.png"));
    // The remaining seconds: a read-out that changes every second.
    EXPECT_TRUE(waitForAnotherReadout(first, window)) << "the read-out does not count";

    command(args({"--stop"}));
    EXPECT_TRUE(waitForCountdownFace(window, false)) << "still in countdown mode";
    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0);
}

TEST_F(CountdownCommandTest, ACommandWithNoClockRunningStartsTheClockAndPerformsIt)
{
    clock.writeSettings(faceSettings());
    clock.start({}, args({"--countdown", "5"}));
    const auto window = clock.waitForWindow();
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(waitForCountdownFace(*window)) << "not in countdown mode";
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
        QFile lock(clock.lockPath());
        return lock.open(QIODevice::ReadOnly) && QString::fromLatin1(lock.readAll()) == pid;
    }, 10'000));
    command(args({"--countdown", "5"}));
    const auto window = clock.waitForWindow();
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(waitForCountdownFace(*window)) << "the countdown was lost";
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
    const QRect window = startClock(faceSettings(QStringLiteral("Caption=wake up\n")), fast);
    command(args({"--countdown", "1"}));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 30'000)) << "no alarm";
    screenshot().save(QStringLiteral("alarm.png"));

    for (const QStringList& refused : {args({"--countdown", "5"}), args({"--stop"}), args({"--settings"})}) {
        const ClockProcess::CopyRun run = clock.runCopy(refused);
        EXPECT_EQ(run.status, 1) << refused.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("the alarm is open"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(prefix()) && run.err.count(QLatin1Char('\n')) == 1) << run.err.toStdString();
    }
    QProcess cover;
    ASSERT_TRUE(coverWith(cover, window)) << "the alarm kept the keyboard from another window";
    command({});
    ASSERT_TRUE(waitUntilTheClockIsInFront()) << "a plain start did not bring the clock to the front";
    EXPECT_EQ(visibleWindows(clock), 2) << "the alarm closed, or another window opened";
    cover.kill();
    cover.waitForFinished();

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
    ASSERT_TRUE(coverWith(cover, window));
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
    const QRect window = startClock(faceSettings(QStringLiteral("Timer1=5\nMyNote=kept\n")));
    command(args({"--settings"}));
    ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 10'000)) << "no settings dialog";
    EXPECT_TRUE(waitUntil([&] {
        return xdotool({QStringLiteral("getwindowname"), activeWindow()}) == QStringLiteral("設定");
    }, 5000)) << "the dialog is not the active window";
    screenshot().save(QStringLiteral("settings.png"));

    QProcess cover;
    ASSERT_TRUE(coverWith(cover, window)) << "the dialog kept the keyboard from another window";
    command(args({"--settings"}));
    ASSERT_TRUE(waitUntilTheClockIsInFront()) << "a second --settings did not bring the dialog to the front";
    EXPECT_EQ(visibleWindows(clock), 2) << "a second dialog";
    cover.kill();
    cover.waitForFinished();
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
    ASSERT_TRUE(switchShapeByDoubleClick(clock.windowId(), window)) << "the double-click did not make the clock rectangular";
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
        {args({"--countdown", "0"}), "--countdown takes a whole number of minutes from 1 to 32767, not '0'"},
        {args({"--countdown", "abc"}), "not 'abc'"},
        {args({"--countdown", "40000"}), "not '40000'"},
        {args({"--countdown"}), "missing value after '--countdown'"},
        {args({"--bogus"}), "unknown option '--bogus'"},
        {args({"--stop", "--quit"}), "one command at a time"},
        {args({"--autostart", "maybe"}), "on or off"},
    };
    for (const auto& row : rows) {
        const QString line = row.arguments.join(QLatin1Char(' '));
        SCOPED_TRACE(line.toStdString());
        const ClockProcess::CopyRun run = clock.runCopy(row.arguments, {}, 5000);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith(prefix())) << run.err.toStdString();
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
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ") + clock.name())) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QLatin1String("--countdown MINUTES")));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const ClockProcess::CopyRun version = clock.runCopy(args({"-v"}), noDisplay, 5000);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(QRegularExpression(QLatin1Char('^') + clock.name() + QStringLiteral(" \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
    EXPECT_EQ(clock.runCopy(args({"--bogus"}), noDisplay, 5000).status, 2);

    const QString entry
        = clock.configPath() + QStringLiteral("/autostart/") + clock.name() + QStringLiteral(".desktop");
    const ClockProcess::CopyRun on = clock.runCopy(args({"--autostart", "on"}), noDisplay, 5000);
    EXPECT_EQ(on.status, 0) << on.err.toStdString();
    EXPECT_TRUE(on.out.contains(entry)) << on.out.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + QFileInfo(clock.program()).canonicalFilePath()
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

TEST_F(CommandLineProcessTest, WithoutASessionBusOneClockRunsAndACommandSaysItCannotReachIt)
{
    const QStringList noBus{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus")};
    const QRect window = startClock(faceSettings(), noBus);

    const ClockProcess::CopyRun plain = clock.runCopy({}, noBus, 10'000);
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.err.isEmpty()) << plain.err.toStdString();
    EXPECT_EQ(visibleWindows(clock), 1) << "a second clock";
    // With a bus or without, the clock has no name there.
    for (const QStringList& environment : {noBus, QStringList()}) {
        const ClockProcess::CopyRun run = clock.runCopy(args({"--countdown", "5"}), environment, 15'000);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(prefix() + QStringLiteral("no clock could be reached: "))
            && run.err.count(QLatin1Char('\n')) == 1) << run.err.toStdString();
    }
    EXPECT_GT(numeralPixels(screenshot(), window), kNumerals) << "the command was carried out";
    clock.terminate();
    EXPECT_EQ(clock.waitForExit(), 0);
}

TEST_F(CommandLineProcessTest, ARenamedCopyIsAnInstanceOfItsOwn)
{
    QTemporaryDir folder;
    // A name of its own, as a copy the user renamed has.
    const QString copyPath = folder.filePath(clock.name() + QStringLiteral("renamed"));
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
    const QPoint place(window.right() + 40, window.top());
    xdotool({QStringLiteral("windowmove"), renamed.windowId(), QString::number(place.x()), QString::number(place.y())});
    QRect moved;
    ASSERT_TRUE(waitUntil([&] {
        moved = renamed.waitForWindow().value_or(QRect());
        return !moved.isEmpty() && !moved.intersects(window);
    }, 10'000)) << "the renamed copy was not moved off the clock";

    const ClockProcess::CopyRun run = renamed.runCopy(args({"--countdown", "5"}));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(waitForCountdownFace(moved)) << "the renamed copy is not counting down";
    EXPECT_GT(numeralPixels(screenshot(), window), kNumerals) << "the clock took the renamed copy's command";

    EXPECT_EQ(renamed.runCopy(args({"--quit"})).status, 0);
    EXPECT_EQ(renamed.waitForExit(), 0);
    EXPECT_TRUE(renamed.readSettings().contains(QStringLiteral("[Window]\n")));
    EXPECT_TRUE(clock.running()) << "the clock ended with the renamed copy";
    EXPECT_EQ(clock.readSettings(), settings);
    QFile::remove(renamed.lockPath()); // its name is not used again
}

// --- what the environment, a flood or a stop does to the channel ------------------------

class ChannelFaultTest : public CommandTest {};

// The lock is the user's: starts that see other runtime and temporary folders still
// find the running clock, and hand it their commands.
TEST_F(ChannelFaultTest, OneClockRunsWhateverTheEnvironmentSays)
{
    QTemporaryDir elsewhere;
    QFile::setPermissions(elsewhere.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QRect window = startClock(faceSettings(),
        {QStringLiteral("XDG_RUNTIME_DIR=") + elsewhere.path(), QStringLiteral("TMPDIR=") + elsewhere.path()});
    QTemporaryDir other;
    QFile::setPermissions(other.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList environments[] = {
        {QStringLiteral("XDG_RUNTIME_DIR=") + other.path(), QStringLiteral("TMPDIR=") + other.path()},
        {QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR=/nonexistent")},
        {QStringLiteral("XDG_RUNTIME_DIR=/dev/null/runtime")},
    };
    for (const QStringList& environment : environments) {
        SCOPED_TRACE(environment.join(QLatin1Char(' ')).toStdString());
        const ClockProcess::CopyRun run = clock.runCopy({}, environment, 10'000);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
    }
    command(args({"--countdown", "5"}), environments[0]);
    EXPECT_TRUE(waitForCountdownFace(window)) << "the command did not reach the clock";
    EXPECT_EQ(visibleWindows(clock), 1);
    EXPECT_EQ(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                  QLatin1Char('^') + clock.name() + QLatin1Char('$')})
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .size(),
        1) << "a second clock of the same name";
    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
}

// Fifty starts at once: one clock, and the others give way without a word (Qt D-Bus
// once warned of "an invalid type" at some of their ends).
TEST_F(ChannelFaultTest, FiftyStartsAtOnceRunOneClockAndSayNothing)
{
    clock.writeSettings(faceSettings());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), clock.configPath());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < 50; ++i) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->setProcessEnvironment(env);
        copies.back()->start(clock.program(), {});
    }
    std::unique_ptr<QProcess> survivor;
    int gaveWay = 0;
    for (auto& copy : copies) {
        if (!copy->waitForFinished(30'000)) {
            EXPECT_FALSE(survivor) << "two copies still run";
            survivor = std::move(copy);
            continue;
        }
        gaveWay += copy->exitStatus() == QProcess::NormalExit && copy->exitCode() == 0;
        const QString said = QString::fromLocal8Bit(copy->readAllStandardError());
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    }
    EXPECT_EQ(gaveWay, 49);
    ASSERT_TRUE(survivor);
    survivor->terminate();
    EXPECT_TRUE(survivor->waitForFinished(15'000));
    EXPECT_TRUE(QString::fromLocal8Bit(survivor->readAllStandardError()).isEmpty());
}

// 50,000 Activate calls as fast as the bus takes them: one raise per turn of the
// clock's loop, so the face goes on counting and the memory stays.
TEST_F(ChannelFaultTest, AFloodOfActivationsNeitherFreezesTheFaceNorGrowsTheMemory)
{
    const QRect window = startClock();
    command(args({"--countdown", "5"}));
    ASSERT_TRUE(waitForCountdownFace(window));
    const long before = residentKiB(clock.processId());

    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    const QDBusMessage activate = QDBusMessage::createMethodCall(
        QString::fromStdString(busServiceName(clock.name().toStdString())), QString::fromLatin1(kCommandObjectPath),
        QString::fromLatin1(kCommandInterface), QStringLiteral("Activate"));
    constexpr int kCalls = 50'000;
    for (int i = 0; i < kCalls; ++i)
        ASSERT_TRUE(bus.send(activate));
    // The read-out counts the seconds on while the calls come in.
    for (int second = 0; second < 4; ++second) {
        const QImage shot = screenshot();
        EXPECT_TRUE(waitForAnotherReadout(shot, window)) << "the face stood still in second " << second;
    }
    // Answered after all the calls before it.
    const QDBusMessage last = bus.call(activate, QDBus::Block, 120'000);
    EXPECT_EQ(last.type(), QDBusMessage::ReplyMessage) << last.errorMessage().toStdString();
    const long peak = residentKiB(clock.processId(), "VmHWM:");
    RecordProperty("resident_kib_before", static_cast<int>(before));
    RecordProperty("peak_kib_after", static_cast<int>(peak));
#ifndef __SANITIZE_ADDRESS__
    // (The sanitizer's allocator keeps freed memory in quarantine, and its build
    // reads the calls slower than they come.)
    EXPECT_LT(peak - before, 16 * 1024) << "from " << before << " KiB to a peak of " << peak << " KiB";
#endif
    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
}

// A clock that is stopped (SIGSTOP) cannot answer; the command may still be carried
// out when it goes on, and the message says so.
TEST_F(ChannelFaultTest, ACommandToAStoppedClockSaysItMayStillBeCarriedOut)
{
    const QRect window = startClock();
    ASSERT_EQ(::kill(static_cast<pid_t>(clock.processId()), SIGSTOP), 0);
    const ClockProcess::CopyRun run = clock.runCopy(args({"--countdown", "5"}), {}, 30'000);
    ::kill(static_cast<pid_t>(clock.processId()), SIGCONT);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(prefix()) && run.err.count(QLatin1Char('\n')) == 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("did not answer"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("may still carry the command out"))) << run.err.toStdString();
    EXPECT_TRUE(waitForCountdownFace(window)) << "not carried out once the clock went on";
    command(args({"--quit"}));
    EXPECT_EQ(clock.waitForExit(), 0);
}

} // namespace
} // namespace maruclock::test
