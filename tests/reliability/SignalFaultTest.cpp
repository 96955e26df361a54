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
#include <optional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
        for (const int client : m_Clients)
            ::close(client);
        if (m_Socket >= 0)
            ::close(m_Socket);
    }
    SilentXServer(const SilentXServer&) = delete;
    SilentXServer& operator=(const SilentXServer&) = delete;

    QString display() const { return m_Display; }

    // Waits for the next client and holds its connection, unanswered; false when
    // none came within timeoutMs.
    bool waitForClient(int timeoutMs)
    {
        pollfd pending{m_Socket, POLLIN, 0};
        if (::poll(&pending, 1, timeoutMs) != 1)
            return false;
        const int client = ::accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return false;
        m_Clients.push_back(client);
        return true;
    }

private:
    int m_Socket = -1;
    QString m_Display;
    std::vector<int> m_Clients;
};

class TerminationSignalTest : public ClockFaultTest {};

TEST_F(TerminationSignalTest, ASignalEndsAStartThatWaitsForTheXServer)
{
    SilentXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "no free local port";
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        clock.start({QStringLiteral("DISPLAY=") + server.display()});
        // Each start connects once, and waits there for the answer.
        ASSERT_TRUE(server.waitForClient(15'000)) << "the start did not connect to the X server";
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
        const auto pid = static_cast<pid_t>(clock.processId());
        // One to end it, then more as an impatient session would send, until it is gone.
        ::kill(pid, SIGTERM);
        for (int n = 0; n < 50'000 && !processEnded(pid); ++n) {
            ::kill(pid, n % 2 == 0 ? SIGHUP : SIGTERM);
            ++signalsSent;
            ::usleep(200); // the storm's pace: thousands of signals a second
        }
        EXPECT_EQ(clock.waitForExit(10'000), 0) << "ended by a later signal (-1) or not at all";
        EXPECT_TRUE(isCompleteSave(clock.settingsPath()));
    }
    RecordProperty("signals_sent", signalsSent);
}

// --- the lock's folders -----------------------------------------------------------

// The lock lives in /run/user/<uid> when that is private, else in /tmp/maruclock-<uid>.
// The test mounts a tmpfs of its own over /tmp and /run/user, seen only by itself and
// the clocks it starts, so that what it plants there touches no other test's files.
class LockFallbackTest : public ClockFaultTest {};

TEST_F(LockFallbackTest, WhatAnotherUserLeftNeverLetsTwoClocksRun)
{
    SKIP_WITHOUT_MOUNTS();
    constexpr uid_t kOther = 65534; // nobody
    const std::string uid = std::to_string(::getuid());
    const std::string runtime = "/run/user/" + uid;
    const std::string fallback = "/tmp/maruclock-" + uid;
    enum class Outcome { OneClock, Refused };
    struct Case {
        const char* what;
        std::function<void(const std::string& lock)> prepare; // lock: the lock file's name
        Outcome outcome;
        std::string lockFolder; // for OneClock
        bool makesRuntimeFolder = false;
    };
    // Where there is no /run/user the cases of a runtime folder are left out: the
    // test makes no folder of the machine's.
    const bool runUserExists = QFileInfo(QStringLiteral("/run/user")).isDir();
    const auto ownedByOther = [](const std::string& path) { ASSERT_EQ(::chown(path.c_str(), kOther, kOther), 0); };
    const auto makeFolder = [](const std::string& path, mode_t mode) {
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    const Case cases[] = {
        {"no runtime folder", [](const std::string&) {}, Outcome::OneClock, fallback},
        {"a private runtime folder", [&](const std::string&) { makeFolder(runtime, 0700); }, Outcome::OneClock,
            runtime, true},
        {"a runtime folder open to everyone", [&](const std::string&) { makeFolder(runtime, 0777); },
            Outcome::OneClock, fallback, true},
        {"a lock file beside the lock folder, made by another user", [&](const std::string&) {
             writeBytes(QString::fromStdString(fallback + ".lock"), "");
             ownedByOther(fallback + ".lock");
         }, Outcome::OneClock, fallback},
        {"the lock folder made by another user", [&](const std::string&) {
             makeFolder(fallback, 0700);
             ownedByOther(fallback);
         }, Outcome::Refused, {}},
        {"the lock folder open to everyone", [&](const std::string&) { makeFolder(fallback, 0777); },
            Outcome::Refused, {}},
        {"a link as the lock folder", [&](const std::string&) {
             makeFolder("/tmp/elsewhere", 0700);
             ASSERT_EQ(::symlink("/tmp/elsewhere", fallback.c_str()), 0);
         }, Outcome::Refused, {}},
        {"the lock file in the folder made by another user", [&](const std::string& lock) {
             makeFolder(fallback, 0700);
             writeBytes(QString::fromStdString(fallback + "/" + lock), "");
             ownedByOther(fallback + "/" + lock);
         }, Outcome::Refused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.makesRuntimeFolder && !runUserExists)
            continue;
        // The source and build trees (the program, its translations, the sanitizers'
        // suppressions) may themselves lie under /tmp.
        const TmpfsMount tmp(QStringLiteral("/tmp"), "mode=1777",
            {QStringLiteral(MARUCLOCK_SOURCE_DIR), QStringLiteral(MARUCLOCK_BINARY_DIR)});
        std::optional<TmpfsMount> runUser;
        if (runUserExists)
            runUser.emplace(QStringLiteral("/run/user"), "mode=0755");
        // Made after the mounts, so that its folders are in them.
        QTemporaryDir errors;
        ClockProcess first;
        ClockProcess second;
        second.setProgram(first.program());
        second.shareFoldersWith(first);
        const std::string lock = first.name().toStdString() + ".lock";
        c.prepare(lock);
        first.setErrorFile(errors.filePath(QStringLiteral("first")));
        second.setErrorFile(errors.filePath(QStringLiteral("second")));
        if (c.outcome == Outcome::OneClock) {
            first.start();
            ASSERT_TRUE(first.waitForWindow(15'000).has_value()) << readBytes(errors.filePath(QStringLiteral("first")));
            EXPECT_TRUE(QFileInfo(QString::fromStdString(c.lockFolder + "/" + lock)).isFile());
            second.start();
            EXPECT_EQ(second.waitForExit(10'000), 0) << "the second copy did not give way";
            EXPECT_EQ(windowsOnDisplay(first.name()), 1);
            first.terminate();
            EXPECT_EQ(first.waitForExit(15'000), 0);
            continue;
        }
        for (ClockProcess* copy : {&first, &second}) {
            copy->start();
            EXPECT_EQ(copy->waitForExit(10'000), 1) << "ran without a lock";
        }
        for (const char* name : {"first", "second"}) {
            const std::string said = readBytes(errors.filePath(QString::fromLatin1(name)));
            EXPECT_NE(said.find(fallback), std::string::npos) << name << " said: " << said;
        }
    }
}

} // namespace
} // namespace maruclock::test
