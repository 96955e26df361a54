// What the display does to the program: the X server going away under a running
// clock (at logout, or in a crash), no display at all, and two monitors with a saved
// place at the ends of the coordinate range.
#include "FaultFixture.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>

namespace maruclock::test {
namespace {

// --- the X server goes away --------------------------------------------------------

class DisplayLossTest : public ClockFaultTest {};

TEST_F(DisplayLossTest, TheRunsChangesAreSavedWhenTheXServerEnds)
{
    const std::pair<const char*, int> ends[] = {{"the server ends (SIGTERM, as at logout)", SIGTERM},
        {"the server crashes (SIGKILL)", SIGKILL}};
    for (const auto& [how, signal] : ends) {
        SCOPED_TRACE(how);
        PrivateXServer server;
        ASSERT_FALSE(server.display().isEmpty()) << "no private X server";
        const DisplayOverride onServer(server.display());
        writeBytes(clock.settingsPath(), "; mine\n[General]\nTimer1=5\n");
        ASSERT_TRUE(startClock()) << noWindow();
        doubleClickWindow(); // round to rectangular: the change to keep

        server.kill(signal);
        const std::optional<int> status = clock.waitForExit(15'000);
        ASSERT_TRUE(status.has_value()) << "the clock went on without its display";
        EXPECT_NE(*status, -1) << "the clock crashed";
        RecordProperty(signal == SIGTERM ? "exit_status_server_ended" : "exit_status_server_crashed", *status);
        const std::string saved = readBytes(clock.settingsPath());
        EXPECT_TRUE(isCompleteSave(clock.settingsPath())) << saved;
        EXPECT_TRUE(saved.starts_with("; mine\n[General]\nTimer1=5\nRound=0\n")) << saved;
    }
}

// --- no display ----------------------------------------------------------------------

class NoDisplayTest : public ::testing::Test {};

TEST_F(NoDisplayTest, SaysInOneLineWhatIsMissingAndExitsWithStatusOne)
{
    struct Case {
        const char* what;
        QStringList environment; // on top of one without any display
        QStringList named;       // what the message must name
    };
    const Case cases[] = {
        {"DISPLAY unset", {QStringLiteral("QT_QPA_PLATFORM=xcb")}, {QStringLiteral("DISPLAY")}},
        {"no X server at DISPLAY", {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:32109")},
            {QStringLiteral(":32109")}},
        {"Wayland without a compositor", {QStringLiteral("QT_QPA_PLATFORM=wayland"),
            QStringLiteral("WAYLAND_DISPLAY=wayland-nobody")}, {QStringLiteral("wayland-nobody")}},
        {"a Wayland session with neither (XWayland first, then Wayland)",
            {QStringLiteral("WAYLAND_DISPLAY=wayland-nobody"), QStringLiteral("DISPLAY=:32109")},
            {QStringLiteral(":32109"), QStringLiteral("wayland-nobody")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockProcess clock;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), clock.configPath());
        for (const QString& entry : c.environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));

        const ProgramRun run = runToEnd(clock.program(), env, 15'000);
        EXPECT_EQ(run.status, 1) << "errors: " << run.errors.toStdString();
        const QStringList lines = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << run.errors.toStdString();
        for (const QString& name : c.named)
            EXPECT_TRUE(lines.front().contains(name)) << lines.front().toStdString();
        EXPECT_FALSE(QFileInfo::exists(clock.settingsPath())) << "a run with no window saved";
    }
}

// --- the X server resets ------------------------------------------------------------

// A display manager's X server resets when its last client leaves: at the quit of a
// clock that ran alone on it, and before the start ever could at a check of the
// display that connects and leaves again. A start that comes then still gets its
// window (before: one start in 25 ended in Qt's abort, 134).
class DisplayResetTest : public ClockFaultTest {};

TEST_F(DisplayResetTest, StartQuitStartAgainOnAServerThatResets)
{
    PrivateXServer server(PrivateXServer::Reset::WhenTheLastClientLeaves);
    ASSERT_FALSE(server.display().isEmpty()) << "no private X server";
    const DisplayOverride onServer(server.display());
    const QString errors = scratch.filePath(QStringLiteral("errors.txt"));
    clock.setErrorFile(errors);
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(startClock()) << noWindow() << "; it said: " << readBytes(errors);
        ASSERT_EQ(stopClock(), 0) << readBytes(errors);
    }
}

// --- two monitors ------------------------------------------------------------------

// Two monitors side by side on this display's one screen (RandR 1.5), for as long
// as the object lives.
class TwoMonitors {
public:
    TwoMonitors()
    {
        m_Made = xrandr({QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("512/135x768/203+0+0"),
                     QStringLiteral("screen")})
            && xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"),
                QStringLiteral("512/135x768/203+512+0"), QStringLiteral("none")});
    }
    ~TwoMonitors()
    {
        xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")});
        xrandr({QStringLiteral("--delmonitor"), QStringLiteral("left")});
    }
    TwoMonitors(const TwoMonitors&) = delete;
    TwoMonitors& operator=(const TwoMonitors&) = delete;

    bool made() const { return m_Made; }

private:
    static bool xrandr(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral("xrandr"), arguments);
        return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    bool m_Made = false;
};

class TwoMonitorTest : public ClockFaultTest {};

TEST_F(TwoMonitorTest, APlaceAtTheEndsOfTheRangeGoesOntoTheNearestMonitor)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
        GTEST_SKIP() << "xrandr is missing (scripts/deps test installs x11-xserver-utils)";
    const TwoMonitors monitors;
    ASSERT_TRUE(monitors.made());
    // Far off to the left and the bottom: the left monitor is the nearer one. Rectangular,
    // so that all of the window shows.
    writeBytes(clock.settingsPath(),
        "[General]\nRound=0\n[Window]\nX=-2147483648\nY=2147483647\nWidth=193\nHeight=177\n");
    ASSERT_TRUE(startClock()) << noWindow();
    EXPECT_EQ(window, QRect(0, 768 - 177, 193, 177)) << "at " << window.x() << "," << window.y() << " "
                                                    << window.width() << "x" << window.height();
    EXPECT_EQ(stopClock(), 0);
}

} // namespace
} // namespace maruclock::test
