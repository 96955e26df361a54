#include "startup/ExecutableName.h"
#include "startup/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace maruclock {
namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "maruclock-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string dir;
};

TEST_F(SingleInstanceTest, SecondCopyOfTheSameNameFindsTheFirst)
{
    const SingleInstance first("maruclock", dir.c_str());
    ASSERT_EQ(first.outcome(), SingleInstance::Outcome::First);
    EXPECT_EQ(SingleInstance("maruclock", dir.c_str()).outcome(), SingleInstance::Outcome::AlreadyRunning);
    // A renamed copy is a program of its own.
    EXPECT_EQ(SingleInstance("maruclock-work", dir.c_str()).outcome(), SingleInstance::Outcome::First);
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsHolder)
{
    {
        const SingleInstance first("maruclock", dir.c_str());
        ASSERT_EQ(first.outcome(), SingleInstance::Outcome::First);
    }
    EXPECT_EQ(SingleInstance("maruclock", dir.c_str()).outcome(), SingleInstance::Outcome::First);
}

TEST_F(SingleInstanceTest, ALockLeftByAKilledProcessDoesNotBlock)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const SingleInstance held("maruclock", dir.c_str());
        const char ok = held.outcome() == SingleInstance::Outcome::First ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(SingleInstance("maruclock", dir.c_str()).outcome(), SingleInstance::Outcome::AlreadyRunning);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(fs::exists(dir + "/maruclock.lock")); // the stale file is still there
    EXPECT_EQ(SingleInstance("maruclock", dir.c_str()).outcome(), SingleInstance::Outcome::First);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SingleInstanceTest, UnusableRuntimeDirectoryFallsBackToTmp)
{
    const SingleInstance first("maruclock-fallback-test", "/nonexistent/runtime");
    EXPECT_EQ(first.outcome(), SingleInstance::Outcome::First);
    EXPECT_EQ(SingleInstance("maruclock-fallback-test", nullptr).outcome(), SingleInstance::Outcome::AlreadyRunning);
}

TEST_F(SingleInstanceTest, ALinkPlantedAsTheLockFileIsNotFollowed)
{
    fs::create_symlink(dir + "/elsewhere", dir + "/maruclock.lock");
    const SingleInstance first("maruclock", dir.c_str());
    EXPECT_FALSE(fs::exists(dir + "/elsewhere"));
}

TEST_F(SingleInstanceTest, TheHolderLeavesItsProcessIdForTheSecondStart)
{
    const SingleInstance first("maruclock", dir.c_str());
    ASSERT_EQ(first.outcome(), SingleInstance::Outcome::First);
    const SingleInstance second("maruclock", dir.c_str());
    ASSERT_EQ(second.outcome(), SingleInstance::Outcome::AlreadyRunning);
    EXPECT_EQ(second.holderProcessId(), ::getpid());

    // Half-written or foreign contents name no holder.
    for (const char* text : {"", "12", "12x\n", "-5\n", "99999999999999999999\n"}) {
        FILE* file = std::fopen((dir + "/maruclock.lock").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
        EXPECT_FALSE(second.holderProcessId().has_value()) << '"' << text << '"';
    }
}

TEST(ExecutableNameTest, LastPathComponent)
{
    EXPECT_EQ(lastPathComponent("/usr/bin/maruclock"), "maruclock");
    EXPECT_EQ(lastPathComponent("maruclock-copy"), "maruclock-copy");
    EXPECT_EQ(lastPathComponent("./build/src/maruclock"), "maruclock");
}

} // namespace
} // namespace maruclock
