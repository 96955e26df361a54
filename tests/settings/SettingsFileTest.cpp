#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"
#include "settings/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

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
