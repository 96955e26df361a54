/*
 * Runs the settings file against a real temporary directory: values go through a
 * GeneralSettingsStore into a SettingsFile, and its save puts them on disk. Setting values changes
 * only what the object holds; save reads the file again, merges the values into it and either
 * replaces the content or returns a Status with a one-line message. The tests cover what must
 * survive a save (foreign text, permissions, links, other files) and when a save must refuse. A
 * file that could not be read counts as defaults for loading but is not overwritten.
 */
#include "settings/AtomicFile.h"
#include "settings/FileDescriptor.h"
#include "settings/SettingsFile.h"
#include "settings/StoredSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace maruclock {
namespace {

namespace fs = std::filesystem;

// The font that defaultSettings and readAllSettings start from; both sides of a comparison must be
// given the same one, or the defaults differ.
const Font kInitialFont{"Sans", 9, false, false};

// Gives each test its own directory and a settings path inside it. Tests may point path elsewhere,
// since load and save look at it on each call.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and pattern holds
        // the real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "maruclock-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The config folder is not made here, so a first save has to create it; tests that need it
        // earlier make it themselves or use put.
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

    // Opens the file anew on each call, so the result comes from the disk and not from what an
    // earlier save still held in memory.
    StoredSettings load() const
    {
        SettingsFile file(path);
        return readAllSettings(GeneralSettingsStore(file), kInitialFont);
    }

    // Reads the file first and then sets every setting on it, which is why text already in the
    // file takes part in the result.
    Status save(const StoredSettings& values) const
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
    // The arguments after the name are the configuration directory and the home directory. The
    // first is used only when absolute; null, empty or relative falls back to .config under home,
    // and with no home either there is no path.
    EXPECT_EQ(settingsFilePath("maruclock", "/x/cfg", "/home/u").value(), "/x/cfg/maruclock.ini");
    EXPECT_EQ(settingsFilePath("maruclock", "/x/cfg/", "/home/u").value(), "/x/cfg/maruclock.ini");
    EXPECT_EQ(settingsFilePath("copy", nullptr, "/home/u").value(), "/home/u/.config/copy.ini");
    EXPECT_EQ(settingsFilePath("maruclock", "relative", "/home/u").value(), "/home/u/.config/maruclock.ini");
    EXPECT_FALSE(settingsFilePath("maruclock", "", nullptr));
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
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix. It pins the order in which keys enter a new file.
    EXPECT_EQ(text.rfind("[General]\nRound=0\nTopMost=-1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nCaption=お茶\n"), std::string::npos);
    // The folder made by the save is open to its owner alone (0700).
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
    // Round keeps its old line because the key was there. TopMost is the first key the file
    // lacked, so it follows MyKey, the last entry of the section, and not Round.
    EXPECT_EQ(text.rfind("; my notes\n[General]\nRound=0\nMyKey=mine\nTopMost=0\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Elsewhere]\nA=1\n"), std::string::npos);
    EXPECT_TRUE(load().clock.hourlyChime);
    // The mode 0640 set above must come through the save, even if the content is written to a new
    // file that takes the old one's place.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the settings file: no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ASaveRemovesItsOwnStaleTemporariesAndNothingElse)
{
    const fs::path folder = fs::path(path).parent_path();
    // The user's copies and notes, and files named as the temporaries of other
    // files or as ours but for their random part.
    const char* const kept[] = {"maruclock.ini.backup", "maruclock.ini.260301", "maruclock.ini.a1B2c3",
        "maruclock.ini.keep", "other.ini.maruclock-save-a1B2c3", "maruclock.ini.maruclock-save-",
        "maruclock.ini.maruclock-save-a1B2c3d", "maruclock.ini.maruclock-save-a1B2-3"};
    for (const char* name : kept)
        put(folder / name, name);
    // A link named as a temporary of ours is not one: neither it nor what it points to goes.
    const fs::path link = folder / "maruclock.ini.maruclock-save-L1nk00";
    // The random part L1nk00 has the right length and characters, so only its being a link spares
    // this one.
    fs::create_symlink(folder / "maruclock.ini.backup", link);
    // The one name that fits in full: the file's own name, the marker and six letters or digits.
    // The kept names miss by having no marker, another file's name, no random part, seven
    // characters or a hyphen.
    put(folder / "maruclock.ini.maruclock-save-a1B2c3", "half a save");

    const Status saved = save(defaultSettings(kInitialFont));
    ASSERT_TRUE(saved) << saved.message();
    for (const char* name : kept)
        EXPECT_EQ(contents(folder / name), name) << name << " was removed or changed";
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(folder / "maruclock.ini.maruclock-save-a1B2c3"));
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
    // The cut keeps the 7 characters of "Timer3=" and one more, so the last line is "Timer3=3"
    // without a line end and reads as 3, not 30.
    const StoredSettings truncated = load();
    EXPECT_FALSE(truncated.round);
    EXPECT_EQ(truncated.clock.countdownMinutes[0], 5);
    EXPECT_EQ(truncated.clock.countdownMinutes[2], 3);
    EXPECT_EQ(truncated.clock.alarmText, kDefaultAlarmText);

    // The text begins with a NUL, so its length has to be given; 24 bytes reach to the end of
    // Round, leaving an unclosed header and a key without a value.
    put(path, std::string("\0\x01\xFF[[[=\n=\n[General\nRound\n", 24));
    EXPECT_EQ(load(), defaultSettings(kInitialFont));
}

// What a save that failed says: one line naming the settings file and the reason.
void expectSaid(const Status& saved, const std::string& path, const std::string& reason)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_FALSE(saved) << "saved over " << path;
    EXPECT_NE(saved.message().find(path), std::string::npos) << saved.message();
    EXPECT_NE(saved.message().find(reason), std::string::npos) << saved.message();
    EXPECT_EQ(saved.message().find('\n'), std::string::npos) << saved.message();
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsKeptAndTheSaveSaysWhy)
{
    // One thing that can stand at the settings path: make puts it there, and reason is a part of
    // the message the save must give.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // One byte over what the reader takes.
    const std::string tooLarge(kMaxSettingsFileSize + 1, '\n');
    const Case cases[] = {
        {"a directory", [](const std::string& at) { fs::create_directories(at); }, "Is a directory"},
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const std::string& at) { fs::create_symlink("/dev/zero", at); },
            "a device, not a regular file"},
        {"a file over the limit", [&tooLarge](const std::string& at) { put(at, tooLarge); }, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, so that the count of directory entries below starts
        // from nothing.
        fs::remove_all(fs::path(path).parent_path());
        fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        // Looks at the link itself. Following it would report the device behind it, and a link
        // replaced by a file could not be told from one that was kept.
        const fs::file_status before = fs::symlink_status(path);

        SettingsFile file(path);
        GeneralSettingsStore store(file);
        const StoredSettings loaded = readAllSettings(store, kInitialFont);
        EXPECT_EQ(loaded, defaultSettings(kInitialFont));
        // This changes only the values held in memory. The refusal has to come from save, which
        // must not put defaults over something it could not read.
        writeAllSettings(store, loaded);
        expectSaid(file.save(), path, c.reason);

        EXPECT_EQ(fs::symlink_status(path).type(), before.type());
        // A rewritten regular file would still have the same type, so its size is compared as
        // well.
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(path), tooLarge.size());
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1)
            << "a temporary was left";
    }
}

TEST_F(SettingsFileTest, TheMessageStaysOneLineWhateverThePathHolds)
{
    path = (dir / "line\nbreak" / "maruclock.ini").string();
    // Makes a directory at the settings path itself, so that the save fails and has to name the
    // path; its line break must come out as a backslash and an n.
    fs::create_directories(path);
    const Status saved = SettingsFile(path).save();
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.message().find("line\\nbreak/maruclock.ini: Is a directory"), std::string::npos) << saved.message();
    EXPECT_EQ(saved.message().find('\n'), std::string::npos) << saved.message();
}

TEST_F(SettingsFileTest, AFifoIsNeitherWaitedForNorReplaced)
{
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, so the constructor runs on
    // a thread of its own and the test can give up waiting for it.
    auto opened = std::async(std::launch::async, [this] { return std::make_unique<SettingsFile>(path); });
    if (opened.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        // Let the blocked open go on, so the test ends.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        // The future of std::async waits for its thread when destroyed, so the thread must be
        // released before the test can end, whatever the result.
        opened.wait();
        ADD_FAILURE() << "opening the settings file waited for a writer of the FIFO";
    }
    const std::unique_ptr<SettingsFile> file = opened.get();
    EXPECT_EQ(readAllSettings(GeneralSettingsStore(*file), kInitialFont), defaultSettings(kInitialFont));
    expectSaid(file->save(), path, "FIFO");
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(SettingsFileTest, NothingIsWrittenThatCouldNotBeReadBack)
{
    // A file of exactly the size the reader takes is read.
    const std::string header = "[General]\nCaption=";
    // The header takes 18 bytes and the line end 1, so 16777216 - 19 = 16777197 letters fill the
    // file to exactly the limit.
    put(path, header + std::string(kMaxSettingsFileSize - header.size() - 1, 'a') + "\n");
    EXPECT_EQ(load().clock.alarmText.size(), kMaxSettingsFileSize - header.size() - 1);

    // Its save, with the other keys, would be larger: refused, the file kept.
    const std::string full = contents(path);
    // The load succeeds; the save then adds lines for Round, TopMost and the other keys, which
    // takes the text past the limit.
    expectSaid(save(load()), path, "more than the 16777216 a settings file may have");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 16 MiB.
    EXPECT_TRUE(contents(path) == full);

    // One byte more is not read and so never overwritten.
    put(path, full + "x");
    SettingsFile tooLarge(path);
    EXPECT_EQ(readAllSettings(GeneralSettingsStore(tooLarge), kInitialFont), defaultSettings(kInitialFont));
    expectSaid(tooLarge.save(), path, "File too large (more than 16777216 bytes)");
    EXPECT_EQ(fs::file_size(path), kMaxSettingsFileSize + 1);

    // Nor is a new file made past the limit.
    fs::remove(path);
    StoredSettings huge = defaultSettings(kInitialFont);
    // The value alone has the size of the limit, so the header and key in front of it already
    // exceed it.
    huge.clock.alarmText = std::string(kMaxSettingsFileSize, 'b');
    expectSaid(save(huge), path, "more than the 16777216 a settings file may have");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsFileTest, ASaveStartsFromTheFileAsItIsThen)
{
    put(path, "[General]\nTimer1=5\n");
    SettingsFile file(path);
    StoredSettings values = readAllSettings(GeneralSettingsStore(file), kInitialFont);
    GeneralSettingsStore store(file);
    // From here the object holds a value for every key, Timer1=5 among them, while the file on
    // disk changes underneath it.
    writeAllSettings(store, values);

    // Edited by hand meanwhile: the edit stays, the program's values win for its keys.
    put(path, "; note\n[General]\nTimer1=7\nMine=1\n[Other]\nA=1\n");
    ASSERT_TRUE(file.save());
    std::string text = contents(path);
    // Timer1 goes from 7 back to 5 on its own line, Mine stays, and Round, which the edited file
    // lacks, is added after it.
    EXPECT_EQ(text.rfind("; note\n[General]\nTimer1=5\nMine=1\nRound=-1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n[Other]\nA=1\n"), std::string::npos) << text;

    // Unreadable now: kept as it is.
    fs::remove(path);
    fs::create_directories(path);
    expectSaid(file.save(), path, "Is a directory");
    EXPECT_TRUE(fs::is_directory(path));

    // Gone: written anew.
    fs::remove(path);
    // The refused save has not spoiled the object: the same values go out once the path is free.
    // With no old text to keep, the keys stand in the order they were set, so Round comes first
    // and not Timer1.
    ASSERT_TRUE(file.save());
    EXPECT_EQ(contents(path).rfind("[General]\nRound=-1\n", 0), 0u) << contents(path);
}

TEST_F(SettingsFileTest, AFileUnreadableAtTheStartIsNotWrittenLaterEither)
{
    fs::create_directories(path);
    // The read fails here, and the object remembers it. In the test above the first read
    // succeeded, so there a failed save was only temporary.
    SettingsFile file(path);
    GeneralSettingsStore store(file);
    writeAllSettings(store, readAllSettings(GeneralSettingsStore(file), kInitialFont));
    // What the user had could not be read, so the defaults must not replace it.
    fs::remove(path);
    put(path, "[General]\nTimer1=9\n");
    // The path now holds a readable file, yet the reason given is still the one from the start.
    expectSaid(file.save(), path, "Is a directory");
    EXPECT_EQ(contents(path), "[General]\nTimer1=9\n");
}

TEST_F(SettingsFileTest, AnUnwritableDirectoryLeavesTheOldFileWhole)
{
    put(dir / "blocker", "not a directory");
    // The parent of the settings path is a regular file, so neither reading nor creating anything
    // below it can work.
    path = (dir / "blocker" / "maruclock.ini").string();
    EXPECT_EQ(load(), defaultSettings(kInitialFont));
    expectSaid(save(defaultSettings(kInitialFont)), path, "Not a directory");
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
    // Renaming a new file over path would put a regular file where the link was and leave the
    // target old; both checks together rule that out.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_NE(contents(dir / "dotfiles" / "maruclock.ini").find("TopMost=-1"), std::string::npos);
}

// Holds this process's limit of open descriptors low for the object's life.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_Old);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        rlimit low = m_Old;
        low.rlim_cur = limit;
        m_Set = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    // Runs also when an ASSERT returns early, so later tests get the full limit back.
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_Old); }
    bool set() const { return m_Set; }

private:
    rlimit m_Old {};
    bool m_Set = false;
};

TEST_F(SettingsFileTest, ASaveNeedsNoFreeDescriptor)
{
    put(path, "; mine\n[General]\nTimer1=5\n");
    const FileDescriptor probe(::open("/", O_PATH | O_CLOEXEC));
    ASSERT_TRUE(probe.valid());
    // The probe's number shows how far the table is filled. With probe 5 the limit is 21, so
    // numbers up to 20 can be used and the loop below needs few rounds.
    const DescriptorLimit limit(static_cast<rlim_t>(probe.get()) + 16);
    ASSERT_TRUE(limit.set());
    // Must be opened before the filler takes the rest; afterwards there is no free descriptor to
    // open it with.
    SettingsFile file(path);
    // Every descriptor taken, as a flood of connections would take them.
    std::vector<FileDescriptor> filler;
    for (FileDescriptor fd(::open("/", O_PATH | O_CLOEXEC)); fd.valid(); fd = FileDescriptor(::open("/", O_PATH | O_CLOEXEC)))
        filler.push_back(std::move(fd));
    // Has to follow the loop directly, since a later call may change errno. Any other error would
    // mean that the loop stopped before the table was full.
    ASSERT_EQ(errno, EMFILE);

    // Saves twice, so that a first save which used up something it needs would show in the second.
    for (const char* minutes : {"7", "8"}) {
        file.setValue("General", "Timer1", minutes);
        const Status saved = file.save();
        EXPECT_TRUE(saved) << "save of Timer1=" << minutes << ": " << saved.message();
    }
    // Reading the file back needs a descriptor too, so the filler must go first.
    filler.clear();
    EXPECT_EQ(contents(path), "; mine\n[General]\nTimer1=8\n");
}

} // namespace
} // namespace maruclock
