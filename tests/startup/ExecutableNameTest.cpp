/*
 * Checks how a program's path is found from its /proc/<pid>/exe link, whose target Linux marks
 * with " (deleted)" once the file is gone. The fixture makes a temporary folder, a copy of sleep
 * is started from it, and the file is removed or replaced while the process still runs. The copy
 * is a local of the test, so it is killed before TearDown removes the folder.
 */
#include "startup/ExecutableName.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace maruclock {
namespace {

namespace fs = std::filesystem;

// A copy of sleep at path, running while the test looks at its /proc/<pid>/exe.
class RunningCopy {
public:
    explicit RunningCopy(const std::string& path)
    {
        fs::copy_file("/bin/sleep", path);
        fs::permissions(path, fs::perms::owner_all);
        char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("60"), nullptr};
        // posix_spawn returns once the program is executed (or failed to be).
        if (::posix_spawn(&m_Pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            m_Pid = -1;
    }
    // waitpid reaps the killed child so that no zombie stays behind. The check keeps a failed
    // spawn's -1 away from kill, which would take it as every process the user may signal.
    ~RunningCopy()
    {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    std::string exeLink() const { return "/proc/" + std::to_string(m_Pid) + "/exe"; }

private:
    pid_t m_Pid = -1;
};

class RunningExecutableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the X's, so it needs a string it can change.
        std::string pattern = (fs::temp_directory_path() / "maruclock-exe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string dir;
};

TEST_F(RunningExecutableTest, ADeletedOrReplacedExecutableKeepsTheNameItWasStartedAs)
{
    const std::string path = dir + "/clock";
    const RunningCopy running(path);
    EXPECT_EQ(executablePath(running.exeLink().c_str()), path);

    fs::remove(path);
    EXPECT_EQ(executablePath(running.exeLink().c_str()), path) << "deleted";
    // The new file has the same path but is another file, so the running process's link still
    // carries the mark.
    fs::copy_file("/bin/sleep", path);
    EXPECT_EQ(executablePath(running.exeLink().c_str()), path) << "replaced";
}

TEST_F(RunningExecutableTest, AFileNamedLikeTheKernelsMarkKeepsItsWholeName)
{
    const std::string path = dir + "/clock (deleted)";
    const RunningCopy running(path);
    const std::string found = executablePath(running.exeLink().c_str());
    EXPECT_EQ(found, path);
    EXPECT_EQ(lastPathComponent(found), "clock (deleted)");

    // The link now ends in the mark twice, and only the kernel's own may be dropped.
    fs::remove(path);
    EXPECT_EQ(executablePath(running.exeLink().c_str()), path) << "deleted";
}

TEST(ExecutableName, ThisProgramAndAnUnreadableLink)
{
    EXPECT_EQ(executablePath(), fs::canonical("/proc/self/exe").string());
    // No process has the id 0, so this link cannot be read and the path comes back empty.
    EXPECT_EQ(executablePath("/proc/0/exe"), "");
}

} // namespace
} // namespace maruclock
