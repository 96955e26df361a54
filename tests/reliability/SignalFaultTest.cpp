// Ends and starts under pressure: termination signals while the start waits for an
// X server that never answers and again and again while the clock ends, and a lock
// folder that another user prepared.
#include "FaultFixture.h"

#include <QFileInfo>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock::test {
namespace {

// An "X server" on a local TCP port that takes connections and never answers them,
// so a client's connection set-up waits for good.
class SilentXServer {
public:
    SilentXServer()
    {
        m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int number = 90; m_Socket >= 0 && number < 190; ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_Socket, 8) == 0) {
                m_Display = QStringLiteral("127.0.0.1:%1").arg(number);
                return;
            }
        }
    }
    ~SilentXServer()
    {
        if (m_Socket >= 0)
            ::close(m_Socket);
    }
    SilentXServer(const SilentXServer&) = delete;
    SilentXServer& operator=(const SilentXServer&) = delete;

    QString display() const { return m_Display; }

private:
    int m_Socket = -1;
    QString m_Display;
};

class TerminationSignalTest : public ClockFaultTest {};

TEST_F(TerminationSignalTest, ASignalEndsAStartThatWaitsForTheXServer)
{
    const SilentXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "no free local port";
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        clock.start(environment({QStringLiteral("DISPLAY=") + server.display()}));
        pause(1500);
        ASSERT_TRUE(clock.running()) << "the start did not wait";
        ::kill(static_cast<pid_t>(clock.processId()), signal);
        EXPECT_EQ(clock.waitForExit(5000), 0) << "not ended in order (-1: by the signal itself)";
    }
}

TEST_F(TerminationSignalTest, FurtherSignalsWhileTheClockEndsAreIgnored)
{
    constexpr int kRuns = 10;
    int signalsSent = 0;
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        writeBytes(clock.settingsPath(), "[General]\nTimer1=5\n");
        ASSERT_TRUE(startClock()) << noWindow();
        pause(300);
        const auto pid = static_cast<pid_t>(clock.processId());
        // One to end it, then more as an impatient session would send, until it is gone.
        ::kill(pid, SIGTERM);
        for (int n = 0; n < 50'000 && !processEnded(pid); ++n) {
            ::kill(pid, n % 2 == 0 ? SIGHUP : SIGTERM);
            ++signalsSent;
            ::usleep(200);
        }
        EXPECT_EQ(clock.waitForExit(10'000), 0) << "ended by a later signal (-1) or not at all";
        EXPECT_TRUE(isCompleteSave(clock.settingsPath()));
    }
    RecordProperty("signals_sent", signalsSent);
}

// --- the lock's fallback folder ----------------------------------------------------

// With no usable runtime folder the lock lives in the temporary folder. The test
// gives the clocks one of their own ($TMPDIR), so that what it plants there can
// touch no other test's files.
class LockFallbackTest : public ClockFaultTest {
protected:
    QTemporaryDir tmp;
};

TEST_F(LockFallbackTest, WhatAnotherUserLeftInTmpNeverLetsTwoClocksRun)
{
    ASSERT_TRUE(tmp.isValid());
    constexpr uid_t kOther = 65534; // nobody
    const std::string uid = std::to_string(::getuid());
    const std::string parent = tmp.path().toStdString();
    const std::string folder = parent + "/maruclock-" + uid;
    enum class Outcome { OneClock, Refused };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        Outcome outcome;
    };
    const auto ownedByOther = [](const std::string& path) { ASSERT_EQ(::chown(path.c_str(), kOther, kOther), 0); };
    const Case cases[] = {
        {"a lock file where the lock used to be, made by another user", [&] {
             writeBytes(QString::fromStdString(parent + "/maruclock-" + uid + ".lock"), "");
             ownedByOther(parent + "/maruclock-" + uid + ".lock");
         }, Outcome::OneClock},
        {"the lock folder made by another user", [&] {
             ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
             ownedByOther(folder);
         }, Outcome::Refused},
        {"the lock folder open to everyone", [&] {
             ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         }, Outcome::Refused},
        {"a link as the lock folder", [&] {
             ASSERT_EQ(::mkdir((parent + "/elsewhere").c_str(), 0700), 0);
             ASSERT_EQ(::symlink((parent + "/elsewhere").c_str(), folder.c_str()), 0);
         }, Outcome::Refused},
        {"the lock file in the folder made by another user", [&] {
             ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
             writeBytes(QString::fromStdString(folder + "/maruclock.lock"), "");
             ownedByOther(folder + "/maruclock.lock");
         }, Outcome::Refused},
    };
    const QStringList noRuntimeFolder{QStringLiteral("XDG_RUNTIME_DIR=/dev/null/runtime"), QStringLiteral("TMPDIR=") + tmp.path()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf " + parent + "/maruclock-* " + parent + "/elsewhere").c_str()), 0);
        c.prepare();
        QTemporaryDir errors;
        ClockProcess first;
        ClockProcess second;
        first.setErrorFile(errors.filePath(QStringLiteral("first")));
        second.setErrorFile(errors.filePath(QStringLiteral("second")));
        if (c.outcome == Outcome::OneClock) {
            first.start(noRuntimeFolder);
            ASSERT_TRUE(first.waitForWindow(15'000).has_value()) << readBytes(errors.filePath(QStringLiteral("first")));
            second.start(noRuntimeFolder);
            EXPECT_EQ(second.waitForExit(10'000), 0) << "the second copy did not give way";
            EXPECT_EQ(windowsOnDisplay(), 1);
            first.terminate();
            EXPECT_EQ(first.waitForExit(15'000), 0);
            continue;
        }
        for (ClockProcess* copy : {&first, &second}) {
            copy->start(noRuntimeFolder);
            EXPECT_EQ(copy->waitForExit(10'000), 1) << "ran without a lock";
        }
        for (const char* name : {"first", "second"}) {
            const std::string said = readBytes(errors.filePath(QString::fromLatin1(name)));
            EXPECT_NE(said.find(folder), std::string::npos) << name << " said: " << said;
        }
    }
}

} // namespace
} // namespace maruclock::test
