/*
 * Checks the lock by which a second start of the same program name finds the first. The fixture
 * gives each test a temporary folder with a private runtime folder and a fallback folder that does
 * not exist yet, and the tests take locks there and ask each result whether it was first. A lock
 * lasts as long as the object holding it, so the scopes in these tests matter: a result kept in a
 * variable goes on blocking, while a temporary one lets go at the end of its statement. One test
 * uses the user's real folders and cleans up after itself.
 */
#include "startup/ExecutableName.h"
#include "startup/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
        runtime = dir + "/runtime";
        fallback = dir + "/fallback";
        folders = {runtime, fallback};
        fs::create_directory(runtime);
        // create_directory leaves the mode to the umask, and a folder that others can enter may be
        // passed over for the fallback, so the mode is set outright.
        fs::permissions(runtime, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string dir;
    std::string runtime;  // private, as the login makes it
    std::string fallback; // missing
    LockFolders folders;
};

// Sets an environment variable for as long as the object lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_Name(name)
    {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // survive the change.
        if (const char* old = std::getenv(name))
            m_Old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, not left behind empty.
    ~ScopedEnvironment() { m_Old ? ::setenv(m_Name, m_Old->c_str(), 1) : ::unsetenv(m_Name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST_F(SingleInstanceTest, SecondCopyOfTheSameNameFindsTheFirst)
{
    const Result<SingleInstance> first = SingleInstance::lock("maruclock", folders);
    ASSERT_TRUE(first) << first.message();
    EXPECT_TRUE(first->first());
    EXPECT_TRUE(fs::is_regular_file(runtime + "/maruclock.lock"));
    // Both locks are asked for by one process, so the lock has to tell two holders in the same
    // process apart. A POSIX record lock taken with fcntl would not.
    EXPECT_FALSE(SingleInstance::lock("maruclock", folders)->first());
    // A renamed copy is a program of its own.
    EXPECT_TRUE(SingleInstance::lock("maruclock-work", folders)->first());
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsHolder)
{
    {
        const Result<SingleInstance> first = SingleInstance::lock("maruclock", folders);
        ASSERT_TRUE(first->first());
    }
    EXPECT_TRUE(SingleInstance::lock("maruclock", folders)->first());
}

TEST_F(SingleInstanceTest, ALockLeftByAKilledProcessDoesNotBlock)
{
    // The child reports through this pipe once it has tried to lock. Without waiting for that
    // byte, the parent might look before the lock was taken.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child then sleeps with the lock held until SIGKILL ends it. No destructor runs in
        // that case, so only the kernel can release the lock.
        const Result<SingleInstance> held = SingleInstance::lock("maruclock", folders);
        const char ok = held && held->first() ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_FALSE(SingleInstance::lock("maruclock", folders)->first());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(fs::exists(runtime + "/maruclock.lock")); // the stale file is still there
    EXPECT_TRUE(SingleInstance::lock("maruclock", folders)->first());
    ::close(ready[0]);
    ::close(ready[1]);
}

// The folders come from the user's id: starts that differ in XDG_RUNTIME_DIR or
// TMPDIR still find one another.
TEST_F(SingleInstanceTest, TheLockIsTheUsersWhateverTheEnvironmentSays)
{
    const LockFolders ours = LockFolders::ofThisUser();
    const std::string uid = std::to_string(::getuid());
    EXPECT_EQ(ours.runtime, "/run/user/" + uid);
    EXPECT_EQ(ours.fallback, "/tmp/maruclock-" + uid);

    // This test locks in the user's real folders, so the process id in the name keeps it apart
    // from a running clock and from other runs of the tests.
    const std::string name = "maruclock-unit-" + std::to_string(::getpid());
    // The variables are changed only while lock runs and are restored on return; the result, and
    // with it the lock, lives on in the caller.
    const auto startWith = [&](const std::string& runtimeDir, const std::string& tmpDir) {
        const ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtimeDir);
        const ScopedEnvironment tmpVariable("TMPDIR", tmpDir);
        return SingleInstance::lock(name);
    };
    const Result<SingleInstance> first = startWith(runtime, runtime);
    ASSERT_TRUE(first) << first.message();
    EXPECT_TRUE(first->first());
    EXPECT_FALSE(startWith(dir, dir)->first());
    // /dev/null is not a folder, so nothing can exist below it, and the other value is not even an
    // absolute path. Neither may keep this start from finding the first.
    EXPECT_FALSE(startWith("/dev/null/runtime", "relative")->first());

    EXPECT_FALSE(fs::exists(runtime + "/" + name + ".lock"));
    // Which folder is used depends on the machine, as /run/user/<uid> may be missing where the
    // user has no login session.
    const std::string used = fs::exists(ours.runtime + "/" + name + ".lock") ? ours.runtime : ours.fallback;
    EXPECT_TRUE(fs::is_regular_file(used + "/" + name + ".lock"));
    // TearDown removes only the temporary folder, so the file in the real one has to be deleted
    // here.
    fs::remove(used + "/" + name + ".lock");
}

// A runtime folder that cannot be used leaves the lock to the fallback folder, made
// private when missing; a fallback folder that cannot be used leaves no lock at all,
// with a message naming it. The runtime folder is never made.
TEST_F(SingleInstanceTest, OnlyAPrivateFolderOfThisUsersHoldsTheLock)
{
    // Giving a file to another user takes root, so the cases that do so are passed over in an
    // ordinary run.
    const bool root = ::getuid() == 0;
    struct Case {
        const char* what;
        // Takes the folder as a parameter because a case is applied first to the runtime folder
        // and then to the fallback.
        std::function<void(const std::string& folder)> prepare;
        bool needsRoot;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, false},
        {"open to everyone", [](const std::string& folder) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::all);
         }, false},
        {"a link to a private folder", [&](const std::string& folder) {
             fs::create_directory(dir + "/elsewhere");
             fs::permissions(dir + "/elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(dir + "/elsewhere", folder);
         }, false},
        {"a file", [](const std::string& folder) { std::ofstream(folder).put('x'); }, false},
        {"another user's", [](const std::string& folder) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
         }, true},
        {"holding another user's lock file", [](const std::string& folder) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             std::ofstream(folder + "/maruclock.lock").put('x');
             ASSERT_EQ(::chown((folder + "/maruclock.lock").c_str(), 65534, 65534), 0);
         }, true},
    };
    // remove_all on a link removes the link and not what it points to, so the link's target is
    // listed too.
    const auto reset = [&] {
        for (const std::string& path : {runtime, fallback, dir + "/elsewhere"})
            fs::remove_all(path);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue;
        reset();
        c.prepare(runtime);
        {
            // The block ends the lock before the folders are reset for the second half.
            const Result<SingleInstance> instance = SingleInstance::lock("maruclock", folders);
            ASSERT_TRUE(instance) << instance.message();
            EXPECT_TRUE(instance->first());
            EXPECT_TRUE(fs::is_regular_file(fallback + "/maruclock.lock"));
            // The mask keeps the nine permission bits, which must be exactly read, write and enter
            // for the owner.
            EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
            EXPECT_FALSE(SingleInstance::lock("maruclock", folders)->first());
        }
        // A missing fallback folder is made and works, as just seen, so the second half, which
        // expects a failure, does not apply to this case.
        if (std::string(c.what) == "missing") {
            EXPECT_FALSE(fs::exists(runtime)) << "the runtime folder was made";
            continue;
        }
        reset();
        c.prepare(fallback);
        // The reset has removed the runtime folder, so the spoiled fallback is all that is left
        // and locking must fail.
        const Result<SingleInstance> instance = SingleInstance::lock("maruclock", folders);
        ASSERT_FALSE(instance);
        EXPECT_NE(instance.message().find(fallback), std::string::npos) << instance.message();
        EXPECT_FALSE(fs::exists(dir + "/elsewhere/maruclock.lock"));
    }
}

TEST_F(SingleInstanceTest, ALinkPlantedAsTheLockFileIsNotFollowed)
{
    // The link points to a file that does not exist. Creating the lock file through the link would
    // make that file, so its absence shows that the link was not followed. Whether a lock was
    // obtained is left open.
    fs::create_symlink(dir + "/elsewhere", runtime + "/maruclock.lock");
    const Result<SingleInstance> first = SingleInstance::lock("maruclock", folders);
    EXPECT_FALSE(fs::exists(dir + "/elsewhere"));
}

TEST_F(SingleInstanceTest, TheHolderLeavesItsProcessIdForTheSecondStart)
{
    const Result<SingleInstance> first = SingleInstance::lock("maruclock", folders);
    ASSERT_TRUE(first->first());
    const Result<SingleInstance> second = SingleInstance::lock("maruclock", folders);
    ASSERT_FALSE(second->first());
    EXPECT_EQ(second->holderProcessId(), ::getpid());

    // Half-written or foreign contents name no holder.
    for (const char* text : {"", "12", "12x\n", "-5\n", "99999999999999999999\n"}) {
        // Opening with "w" rewrites the contents while the first lock is still held, and the same
        // second object is asked again, so the id must be read from the file at each call. The
        // text "12" lacks its newline and may be the start of a longer number such as 1234, so it
        // does not count.
        FILE* file = std::fopen((runtime + "/maruclock.lock").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
        EXPECT_FALSE(second->holderProcessId().has_value()) << '"' << text << '"';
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
