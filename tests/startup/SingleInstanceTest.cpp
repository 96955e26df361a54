#include "startup/ExecutableName.h"
#include "startup/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

TEST_F(SingleInstanceTest, UnusableRuntimeDirectoryFallsBackToAPrivateFolder)
{
    const std::string folder = dir + "/maruclock-" + std::to_string(::getuid());
    const SingleInstance first("maruclock", "/dev/null/runtime", dir);
    EXPECT_EQ(first.outcome(), SingleInstance::Outcome::First) << first.problem();
    EXPECT_EQ(SingleInstance("maruclock", nullptr, dir).outcome(), SingleInstance::Outcome::AlreadyRunning);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(folder + "/maruclock.lock"));
}

TEST_F(SingleInstanceTest, AMissingRuntimeDirectoryIsMadeSoThatTheNextStartLocksThere)
{
    const std::string runtime = dir + "/runtime";
    const SingleInstance first("maruclock", runtime.c_str(), dir);
    ASSERT_EQ(first.outcome(), SingleInstance::Outcome::First) << first.problem();
    EXPECT_TRUE(fs::exists(runtime + "/maruclock.lock"));
    EXPECT_EQ(fs::status(runtime).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(SingleInstanceTest, AFolderThatIsNotPrivateIsNotLockedIn)
{
    const std::string folder = dir + "/maruclock-" + std::to_string(::getuid());
    const bool root = ::getuid() == 0;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool needsRoot;
    };
    const Case cases[] = {
        {"open to everyone", [&] { fs::create_directory(folder); fs::permissions(folder, fs::perms::all); }, false},
        {"a link to a private folder", [&] {
             fs::create_directory(dir + "/elsewhere");
             fs::permissions(dir + "/elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(dir + "/elsewhere", folder);
         }, false},
        {"another user's", [&] {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
         }, true},
        {"holding another user's lock file", [&] {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             std::ofstream(folder + "/maruclock.lock").put('x');
             ASSERT_EQ(::chown((folder + "/maruclock.lock").c_str(), 65534, 65534), 0);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue;
        fs::remove_all(folder);
        fs::remove_all(dir + "/elsewhere");
        c.prepare();
        const SingleInstance instance("maruclock", nullptr, dir);
        EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::Unknown);
        EXPECT_NE(instance.problem().find(folder), std::string::npos) << instance.problem();
        EXPECT_FALSE(fs::exists(dir + "/elsewhere/maruclock.lock"));
    }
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
