#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"
#include "settings/StoredSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock {
namespace {

namespace fs = std::filesystem;

const Font kInitialFont{"Sans", 9, false, false};

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "maruclock-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "config" / "maruclock.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    StoredSettings load() const
    {
        SettingsFile file(path);
        return readAllSettings(GeneralSettingsStore(file), kInitialFont);
    }

    bool save(const StoredSettings& values) const
    {
        SettingsFile file(path);
        GeneralSettingsStore store(file);
        writeAllSettings(store, values);
        return file.save();
    }

    fs::path dir;
    std::string path;
};

TEST(SettingsFilePathTest, FollowsTheXdgBaseDirectories)
{
    EXPECT_EQ(settingsFilePath("maruclock", "/x/cfg", "/home/u"), "/x/cfg/maruclock.ini");
    EXPECT_EQ(settingsFilePath("maruclock", "/x/cfg/", "/home/u"), "/x/cfg/maruclock.ini");
    EXPECT_EQ(settingsFilePath("copy", nullptr, "/home/u"), "/home/u/.config/copy.ini");
    EXPECT_EQ(settingsFilePath("maruclock", "relative", "/home/u"), "/home/u/.config/maruclock.ini");
    EXPECT_EQ(settingsFilePath("maruclock", "", nullptr), std::nullopt);
}

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndASaveCreatesIt)
{
    EXPECT_EQ(load(), defaultSettings(kInitialFont));
    StoredSettings changed = defaultSettings(kInitialFont);
    changed.round = false;
    changed.topMost = true;
    changed.clock.alarmText = "お茶";
    ASSERT_TRUE(save(changed));
    EXPECT_EQ(load(), changed);

    const std::string text = contents(path);
    EXPECT_EQ(text.rfind("[General]\nRound=0\nTopMost=-1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nCaption=お茶\n"), std::string::npos);
    EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(SettingsFileTest, SavingKeepsForeignKeysSectionsCommentsAndPermissions)
{
    put(path, "; my notes\n[General]\nRound=0\nMyKey=mine\n[Elsewhere]\nA=1\n");
    ::chmod(path.c_str(), 0640);
    StoredSettings values = load();
    EXPECT_FALSE(values.round);
    values.clock.hourlyChime = true;
    ASSERT_TRUE(save(values));
    const std::string text = contents(path);
    EXPECT_EQ(text.rfind("; my notes\n[General]\nRound=0\nMyKey=mine\nTopMost=0\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Elsewhere]\nA=1\n"), std::string::npos);
    EXPECT_TRUE(load().clock.hourlyChime);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the settings file: no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ASaveRemovesTemporariesThatAKilledSaveLeftBehind)
{
    const fs::path folder = fs::path(path).parent_path();
    put(folder / "maruclock.ini.a1B2c3", "half a save");
    put(folder / "maruclock.ini.keep", "someone else's");
    put(folder / "other.ini.a1B2c3", "another program's");
    ASSERT_TRUE(save(defaultSettings(kInitialFont)));
    EXPECT_FALSE(fs::exists(folder / "maruclock.ini.a1B2c3"));
    EXPECT_TRUE(fs::exists(folder / "maruclock.ini.keep"));
    EXPECT_TRUE(fs::exists(folder / "other.ini.a1B2c3"));
}

TEST_F(SettingsFileTest, TruncatedOrJunkFilesNeverFailTheLoad)
{
    StoredSettings values = defaultSettings(kInitialFont);
    values.round = false;
    values.clock.countdownMinutes[0] = 5;
    values.clock.countdownMinutes[2] = 30;
    ASSERT_TRUE(save(values));
    const std::string whole = contents(path);
    // Cut in the middle of "Timer3=30": what is left of the file still counts.
    put(path, whole.substr(0, whole.find("Timer3=") + 8));
    const StoredSettings truncated = load();
    EXPECT_FALSE(truncated.round);
    EXPECT_EQ(truncated.clock.countdownMinutes[0], 5);
    EXPECT_EQ(truncated.clock.countdownMinutes[2], 3);
    EXPECT_EQ(truncated.clock.alarmText, kDefaultAlarmText);

    put(path, std::string("\0\x01\xFF[[[=\n=\n[General\nRound\n", 24));
    EXPECT_EQ(load(), defaultSettings(kInitialFont));
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    fs::create_directories(path); // a directory where the file should be
    SettingsFile file(path);
    EXPECT_EQ(readAllSettings(GeneralSettingsStore(file), kInitialFont), defaultSettings(kInitialFont));
    EXPECT_FALSE(file.save());
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(SettingsFileTest, AFifoIsNeitherWaitedForNorReplaced)
{
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto opened = std::async(std::launch::async, [this] { return std::make_unique<SettingsFile>(path); });
    if (opened.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        // Let the blocked open go on, so the test ends.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        opened.wait();
        ADD_FAILURE() << "opening the settings file waited for a writer of the FIFO";
    }
    const std::unique_ptr<SettingsFile> file = opened.get();
    EXPECT_EQ(readAllSettings(GeneralSettingsStore(*file), kInitialFont), defaultSettings(kInitialFont));
    EXPECT_FALSE(file->save());
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(SettingsFileTest, NothingIsWrittenThatCouldNotBeReadBack)
{
    // A file of exactly the size the reader takes is read.
    const std::string header = "[General]\nCaption=";
    put(path, header + std::string(kMaxSettingsFileSize - header.size() - 1, 'a') + "\n");
    EXPECT_EQ(load().clock.alarmText.size(), kMaxSettingsFileSize - header.size() - 1);

    // Its save, with the other keys, would be larger: refused, the file kept.
    const std::string full = contents(path);
    EXPECT_FALSE(save(load()));
    EXPECT_TRUE(contents(path) == full);

    // One byte more is not read and so never overwritten.
    put(path, full + "x");
    SettingsFile tooLarge(path);
    EXPECT_EQ(readAllSettings(GeneralSettingsStore(tooLarge), kInitialFont), defaultSettings(kInitialFont));
    EXPECT_FALSE(tooLarge.save());
    EXPECT_EQ(fs::file_size(path), kMaxSettingsFileSize + 1);

    // Nor is a new file made past the limit.
    fs::remove(path);
    StoredSettings huge = defaultSettings(kInitialFont);
    huge.clock.alarmText = std::string(kMaxSettingsFileSize, 'b');
    EXPECT_FALSE(save(huge));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsFileTest, ASaveStartsFromTheFileAsItIsThen)
{
    put(path, "[General]\nTimer1=5\n");
    SettingsFile file(path);
    StoredSettings values = readAllSettings(GeneralSettingsStore(file), kInitialFont);
    GeneralSettingsStore store(file);
    writeAllSettings(store, values);

    // Edited by hand meanwhile: the edit stays, the program's values win for its keys.
    put(path, "; note\n[General]\nTimer1=7\nMine=1\n[Other]\nA=1\n");
    ASSERT_TRUE(file.save());
    std::string text = contents(path);
    EXPECT_EQ(text.rfind("; note\n[General]\nTimer1=5\nMine=1\nRound=-1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n[Other]\nA=1\n"), std::string::npos) << text;

    // Unreadable now: kept as it is.
    fs::remove(path);
    fs::create_directories(path);
    EXPECT_FALSE(file.save());
    EXPECT_TRUE(fs::is_directory(path));

    // Gone: written anew.
    fs::remove(path);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(contents(path).rfind("[General]\nRound=-1\n", 0), 0u) << contents(path);
}

TEST_F(SettingsFileTest, AFileUnreadableAtTheStartIsNotWrittenLaterEither)
{
    fs::create_directories(path);
    SettingsFile file(path);
    GeneralSettingsStore store(file);
    writeAllSettings(store, readAllSettings(GeneralSettingsStore(file), kInitialFont));
    // What the user had could not be read, so the defaults must not replace it.
    fs::remove(path);
    put(path, "[General]\nTimer1=9\n");
    EXPECT_FALSE(file.save());
    EXPECT_EQ(contents(path), "[General]\nTimer1=9\n");
}

TEST_F(SettingsFileTest, AnUnwritableDirectoryLeavesTheOldFileWhole)
{
    put(dir / "blocker", "not a directory");
    path = (dir / "blocker" / "maruclock.ini").string();
    EXPECT_EQ(load(), defaultSettings(kInitialFont));
    EXPECT_FALSE(save(defaultSettings(kInitialFont)));
    EXPECT_EQ(contents(dir / "blocker"), "not a directory");
}

TEST_F(SettingsFileTest, ALinkedSettingsFileIsUpdatedThroughTheLink)
{
    put(dir / "dotfiles" / "maruclock.ini", "[General]\nRound=0\n");
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(dir / "dotfiles" / "maruclock.ini", path);
    StoredSettings values = load();
    values.topMost = true;
    ASSERT_TRUE(save(values));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_NE(contents(dir / "dotfiles" / "maruclock.ini").find("TopMost=-1"), std::string::npos);
}

} // namespace
} // namespace maruclock
