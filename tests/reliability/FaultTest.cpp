// What real desktops do to the program, each tried on the real executable under Xvfb
// (see scripts/with-xvfb) and checked for loss: a read-only settings folder, a full
// disk at unload, SIGKILL while the settings are being written, random bytes as the
// settings file, a lock left behind by killed runs, fifty copies started at once,
// and daylight-saving changes in both directions during a countdown.
#include "FaultFixture.h"
#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"
#include "settings/StoredSettings.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace maruclock::test {
namespace {

const std::string kOldSettings = "; kept by hand\n[General]\nRound=-1\nTimer1=5\nCaption=old\nMyNote=kept\n";

// --- the settings folder ---------------------------------------------------------

class SettingsFolderFaultTest : public ClockFaultTest {
protected:
    // After the fault: with the folder writable again, a run and an orderly end
    // save everything; the old lines stay as they were, the missing keys follow.
    void expectTheNextRunSaves()
    {
        ASSERT_TRUE(startClock()) << noWindow();
        ASSERT_EQ(stopClock(), 0);
        const std::string saved = readBytes(clock.settingsPath());
        EXPECT_TRUE(isCompleteSave(clock.settingsPath())) << saved;
        EXPECT_TRUE(saved.starts_with(kOldSettings)) << saved;
    }
};

TEST_F(SettingsFolderFaultTest, ReadOnlyFolderKeepsTheOldFileAndTheNextRunSaves)
{
    SKIP_WITHOUT_MOUNTS();
    TmpfsMount folder(configFolder(), "size=1m,mode=0700");
    ASSERT_TRUE(folder.mounted());
    writeBytes(clock.settingsPath(), kOldSettings);
    ASSERT_TRUE(folder.setReadOnly(true));
    const QString errors = scratch.filePath(QStringLiteral("errors.txt"));
    clock.setErrorFile(errors);

    ASSERT_TRUE(startClock()) << "no window with a read-only settings folder: " << noWindow();
    doubleClickWindow(); // round to rectangular: there is a change to save
    EXPECT_EQ(stopClock(), 0) << "the clock did not end in order";
    EXPECT_EQ(readBytes(clock.settingsPath()), kOldSettings);
    const QStringList said = linesWith(errors, clock.settingsPath());
    ASSERT_EQ(said.size(), 1) << "not said once on standard error: " << readBytes(errors);
    EXPECT_TRUE(said[0].contains(QLatin1String("Read-only file system"))) << said[0].toStdString();

    ASSERT_TRUE(folder.setReadOnly(false));
    expectTheNextRunSaves();
}

TEST_F(SettingsFolderFaultTest, FullDiskAtUnloadKeepsTheOldFileAndTheNextRunSaves)
{
    SKIP_WITHOUT_MOUNTS();
    TmpfsMount folder(configFolder(), "size=64k,mode=0700");
    ASSERT_TRUE(folder.mounted());
    writeBytes(clock.settingsPath(), kOldSettings);
    const QString errors = scratch.filePath(QStringLiteral("errors.txt"));
    clock.setErrorFile(errors);

    ASSERT_TRUE(startClock()) << noWindow();
    // Fill the disk after the load, so that the unload meets it full.
    const QString filler = configFolder() + QStringLiteral("/filler");
    {
        const int fd = ::open(filler.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        // Down to the last byte the file system counts.
        while (::write(fd, "x", 1) > 0) {
        }
        ::close(fd);
    }
    doubleClickWindow();
    EXPECT_EQ(stopClock(), 0) << "the clock did not end in order on a full disk";
    EXPECT_EQ(readBytes(clock.settingsPath()), kOldSettings);
    EXPECT_TRUE(leftovers(configFolder()).isEmpty()) << leftovers(configFolder()).join(u' ').toStdString();
    const QStringList said = linesWith(errors, clock.settingsPath());
    ASSERT_EQ(said.size(), 1) << "not said once on standard error: " << readBytes(errors);
    EXPECT_TRUE(said[0].contains(QLatin1String("No space left on device"))) << said[0].toStdString();

    ASSERT_TRUE(QFile::remove(filler));
    expectTheNextRunSaves();
}

// --- SIGKILL while the settings are written ----------------------------------------

// The seventeen values, two ways: a long alarm text one way and a short one the
// other, so that a file cut short or mixed cannot pass for either.
StoredSettings versionOf(int which)
{
    StoredSettings values = defaultSettings({"Sans", 9, false, false});
    values.round = which == 0;
    values.clock.countdownMinutes[0] = static_cast<std::int16_t>(which == 0 ? 3 : 45);
    values.clock.alarmText = which == 0 ? std::string(20'000, 'a') + "end" : "short";
    return values;
}

bool saveVersion(const std::string& path, int which)
{
    SettingsFile file(path);
    GeneralSettingsStore store(file);
    writeAllSettings(store, versionOf(which));
    return file.save().ok();
}

std::string onDisk(const std::string& path)
{
    return readWholeFile(path, kMaxSettingsFileSize).value().value_or("");
}

// The child of the kill loop: saves the two versions in turn, starting with
// firstVersion, until it is killed.
[[noreturn]] void runSettingsWriter(const std::string& path, int firstVersion)
{
    for (int i = firstVersion;; ++i)
        saveVersion(path, i % 2);
}

TEST(KillDuringWriteTest, TheFileIsAlwaysTheOldOrTheNewOneWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("maruclock.ini")).toStdString();
    // The two files exactly as the writer leaves them, each saved over the other.
    ASSERT_TRUE(saveVersion(path, 1));
    ASSERT_TRUE(saveVersion(path, 0));
    const std::string first = onDisk(path);
    ASSERT_TRUE(saveVersion(path, 1));
    const std::string second = onDisk(path);
    ASSERT_TRUE(saveVersion(path, 0));
    ASSERT_EQ(onDisk(path), first);

    std::mt19937 random(20260301);
    std::uniform_int_distribution<int> delayUs(100, 4'000);
    constexpr int kKills = 300;
    int sawFirst = 0;
    int sawSecond = 0;
    for (int i = 0; i < kKills; ++i) {
        // Each writer starts with the version the file does not hold, so that any
        // save it completes shows, however slow the machine makes its second one.
        const int notOnDisk = onDisk(path) == first ? 1 : 0;
        // No threads run in this process, so the child may carry on without exec.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            runSettingsWriter(path, notOnDisk);
        ::usleep(static_cast<useconds_t>(delayUs(random))); // the kill's moment, somewhere in the saves
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

        const std::string now = onDisk(path);
        if (now == first)
            ++sawFirst;
        else if (now == second)
            ++sawSecond;
        else
            FAIL() << "after kill " << i << " the file is neither version: " << now.size() << " bytes";
    }
    // Both versions were caught, so the kills did land between saves of each.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
    RecordProperty("kills", kKills);
    RecordProperty("first_version", sawFirst);
    RecordProperty("second_version", sawSecond);
    // A kill between the temporary file's creation and its rename leaves that file
    // behind: nothing is lost, but it is not cleaned up either.
    RecordProperty("temporary_files_left", static_cast<int>(leftovers(folder.path()).size()));
}

class ProgramKillTest : public ClockFaultTest {};

TEST_F(ProgramKillTest, KilledWhileSavingLeavesTheOldOrTheNewFileWhole)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMs(0, 8);
    constexpr int kRuns = 20;
    int sawOld = 0;
    int sawNew = 0;
    for (int i = 0; i < kRuns; ++i) {
        // A file the program rewrites: keys missing, one in another form.
        const std::string old = "; run " + std::to_string(i) + "\n[General]\nTimer1=4.6\nMyNote=kept\n";
        writeBytes(clock.settingsPath(), old);
        ASSERT_TRUE(startClock()) << "run " << i << ": " << noWindow();
        clock.terminate(); // the unload writes the settings...
        pause(delayMs(random)); // the kill's moment
        clock.kill(); // ...and this may land in the middle of it
        clock.waitForExit();

        const std::string now = readBytes(clock.settingsPath());
        if (now == old) {
            ++sawOld;
            continue;
        }
        // Whole to its last line: the window's height.
        ASSERT_TRUE(isCompleteSave(clock.settingsPath()) && now.ends_with("\nHeight=" + std::to_string(window.height()) + "\n"))
            << "run " << i << ": a broken file:\n" << now;
        EXPECT_TRUE(now.starts_with("; run " + std::to_string(i) + "\n[General]\nTimer1=5\nMyNote=kept\n")) << now;
        ++sawNew;
    }
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    EXPECT_GT(sawNew, 0) << "no run got its save done; the kills came too early to prove anything";
}

// --- random bytes as the settings file -------------------------------------------

// Junk of several kinds, the same on every run.
std::vector<std::string> junkFiles()
{
    std::mt19937 random(424242);
    const auto bytes = [&random](std::size_t size) {
        std::string text(size, '\0');
        for (char& c : text)
            c = static_cast<char>(random() & 0xFF);
        return text;
    };
    const auto pick = [&random](std::initializer_list<const char*> from) {
        return std::string(*(from.begin() + random() % from.size()));
    };
    std::vector<std::string> files{"", bytes(1), bytes(300), bytes(8192), bytes(1 << 20)};
    // Our keys among random lines, with values at and beyond their types' ends.
    for (int n = 0; n < 5; ++n) {
        std::string text;
        for (int line = 0; line < 200; ++line) {
            switch (random() % 4) {
            case 0:
                text += bytes(random() % 80);
                break;
            case 1:
                text += pick({"[General]", "[Window]", "[general]", "[", "]", "[Other]"});
                break;
            default:
                text += kKeys[random() % kKeys.size()];
                text += pick({"=", " = ", "=\"", "=\\"});
                text += pick({"-1", "0", "32767", "32768", "-32769", "2147483647", "2147483648", "1e308", "nan",
                    "-inf", "0.5", "1.5", "TRUE", "x", "\xE6\x99\x82\xE9\x96\x93", "\\n\\0\\t"});
                text += bytes(random() % 3);
                break;
            }
            text += pick({"\n", "\r\n", "\r", "\n\n"});
        }
        text += "[Window]\nX=-2147483648\nY=2147483647\nWidth=1000000\nHeight=-5\n";
        files.push_back(std::move(text));
    }
    return files;
}

class RandomSettingsFileTest : public ClockFaultTest {};

TEST_F(RandomSettingsFileTest, JunkLoadsPaintsAndSavesWithNothingLost)
{
    const std::vector<std::string> files = junkFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("junk file " + std::to_string(i) + " of " + std::to_string(files[i].size()) + " bytes");
        writeBytes(clock.settingsPath(), files[i]);
        // What the junk says, read twice with different fallbacks for the font: a
        // font field that reads the same both times came from the file.
        SettingsFile junk(clock.settingsPath().toStdString());
        const StoredSettings a = readAllSettings(GeneralSettingsStore(junk), {"FallbackA", 9, false, false});
        const StoredSettings b = readAllSettings(GeneralSettingsStore(junk), {"FallbackB", 11, true, true});

        ASSERT_TRUE(startClock()) << noWindow();
        // A face painted by a tick after the first.
        const QImage first = windowContents(clock.windowId());
        EXPECT_TRUE(waitUntil([&] { return windowContents(clock.windowId()) != first; }, 5000)) << "no tick painted";
        ASSERT_EQ(stopClock(), 0);

        ASSERT_TRUE(isCompleteSave(clock.settingsPath()));
        SettingsFile savedFile(clock.settingsPath().toStdString());
        const StoredSettings saved = readAllSettings(GeneralSettingsStore(savedFile), {"Unused", 1, false, false});
        StoredSettings withoutFont = saved;
        withoutFont.clock.font.family = a.clock.font.family;
        withoutFont.clock.font.points = a.clock.font.points;
        withoutFont.clock.font.bold = a.clock.font.bold;
        withoutFont.clock.font.italic = a.clock.font.italic;
        EXPECT_EQ(withoutFont, a) << "a setting read from the junk was not saved as read";
        const auto fontFieldKept = [&](auto Font::*field) {
            return a.clock.font.*field != b.clock.font.*field || saved.clock.font.*field == a.clock.font.*field;
        };
        EXPECT_TRUE(fontFieldKept(&Font::family)) << saved.clock.font.family;
        EXPECT_TRUE(fontFieldKept(&Font::points)) << saved.clock.font.points;
        EXPECT_TRUE(fontFieldKept(&Font::bold));
        EXPECT_TRUE(fontFieldKept(&Font::italic));
    }
    RecordProperty("junk_files", static_cast<int>(files.size()));
}

// --- start-up ----------------------------------------------------------------------

class StartupFaultTest : public ClockFaultTest {};

TEST_F(StartupFaultTest, KillsAtRandomMomentsNeverLeaveABlockingLock)
{
    clock.writeSettings(QString::fromStdString(kOldSettings));
    std::mt19937 random(99);
    std::uniform_int_distribution<int> delayMs(0, 400);
    constexpr int kKills = 15;
    for (int i = 0; i < kKills; ++i) {
        clock.start();
        pause(delayMs(random)); // the kill's moment: before the lock, holding it, or with the window up
        clock.kill();
        ASSERT_TRUE(clock.waitForExit().has_value());
    }
    EXPECT_TRUE(QFileInfo::exists(clock.lockPath())) << "no lock file was left to be stale";
    EXPECT_EQ(readBytes(clock.settingsPath()), kOldSettings) << "a killed run touched the settings";

    ASSERT_TRUE(startClock()) << "a stale lock blocked the start? " << noWindow();
    EXPECT_EQ(stopClock(), 0);
    EXPECT_TRUE(isCompleteSave(clock.settingsPath()));
}

TEST_F(StartupFaultTest, FiftyCopiesAtOnceShowExactlyOneWindow)
{
    clock.writeSettings(QString::fromStdString(kOldSettings));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    constexpr int kCopies = 50;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < kCopies; ++i) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->setProcessEnvironment(env);
        copies.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    for (auto& copy : copies)
        copy->start(clock.program(), {});

    // All but one give way at once; wait for them in turns.
    std::vector<QProcess*> running;
    for (auto& copy : copies)
        running.push_back(copy.get());
    int exitedInOrder = 0;
    QElapsedTimer timer;
    timer.start();
    while (running.size() > 1 && timer.elapsed() < 20'000) {
        std::erase_if(running, [&exitedInOrder](QProcess* copy) {
            if (!copy->waitForFinished(10))
                return false;
            exitedInOrder += copy->exitStatus() == QProcess::NormalExit && copy->exitCode() == 0;
            return true;
        });
    }
    ASSERT_EQ(running.size(), 1u) << "copies still running after 20 s";
    QProcess* survivor = running.front();
    RecordProperty("gave_way_ms", static_cast<int>(timer.elapsed()));
    EXPECT_EQ(exitedInOrder, kCopies - 1);

    EXPECT_TRUE(waitUntil([this] { return windowsOnDisplay(clock.name()) == 1; }, 10'000));
    // The others have ended, and once the survivor paints its start is done: no
    // window can come after this.
    const QString survivorWindow = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
        QStringLiteral("--pid"), QString::number(survivor->processId()), QStringLiteral("--class"),
        QLatin1Char('^') + clock.name() + QLatin1Char('$')}).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(waitUntil([&] { return painted(survivorWindow); }, 10'000)) << "the survivor shows no face";
    EXPECT_EQ(windowsOnDisplay(clock.name()), 1);
    EXPECT_EQ(readBytes(clock.settingsPath()), kOldSettings) << "a copy that gave way wrote the settings";

    survivor->terminate();
    EXPECT_TRUE(survivor->waitForFinished(15'000));
    EXPECT_EQ(survivor->exitCode(), 0);
    EXPECT_TRUE(isCompleteSave(clock.settingsPath()));
}

// --- daylight saving ---------------------------------------------------------------

struct DaylightSavingCase {
    const char* name;
    const char* changeUtc;
    std::int64_t changeEpoch; // the same, in seconds since 1970
};

class DaylightSavingTest : public ClockFaultTest {};

TEST_F(DaylightSavingTest, CountdownRunsItsLengthAcrossTheChangeBothWays)
{
    if (fakeTimeLibrary().isEmpty())
        GTEST_SKIP() << "the build found no libfaketime (scripts/deps test installs faketime)";
    if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
        GTEST_SKIP() << "no time zone data (tzdata)";
    // Berlin: 2026-03-29 02:00 CET becomes 03:00 CEST; 2026-10-25 03:00 CEST
    // becomes 02:00 CET. Both at 01:00 UTC.
    const DaylightSavingCase cases[] = {
        {"forward", "2026-03-29 01:00:00 UTC", 1774746000},
        {"back", "2026-10-25 01:00:00 UTC", 1792890000},
    };
    // The fake clock runs ten times as fast and starts 90 s before the change, so
    // the change comes about 9 real seconds after the start, in the middle of a
    // two-minute countdown that takes 12 real seconds.
    constexpr int kRate = 10;
    constexpr std::int64_t kLeadSeconds = 90;
    for (const DaylightSavingCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.changeUtc);
        clock.writeSettings(QStringLiteral("[General]\nTimer1=2\n"));
        QElapsedTimer sinceStart;
        sinceStart.start();
        ASSERT_TRUE(startClock(fakeTimeEnvironment(QStringLiteral("@%1 x%2.0").arg(c.changeEpoch - kLeadSeconds).arg(kRate),
                                   FakeClocks::WallAndMonotonic)
            << QStringLiteral("FAKETIME_FMT=%s") << QStringLiteral("TZ=Europe/Berlin")));

        // Right-click, then the menu's third item, the two-minute countdown.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), clock.windowId(), QStringLiteral("90"),
            QStringLiteral("120"), QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 2; }, 5000)) << "no menu";
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
        const qint64 startedMs = sinceStart.elapsed();
        ASSERT_TRUE(waitUntil([&] { return visibleWindows(clock) == 1; }, 5000)) << "the menu stayed open";
        ASSERT_LT(startedMs, kLeadSeconds * 1000 / kRate - 1000) << "too slow to start the countdown before the change";

        // A countdown on the wall clock alone would ring at the change going
        // forward, and an hour (six real minutes) late going back.
        const bool rang = waitUntil([&] { return visibleWindows(clock) == 2; }, 30'000);
        const qint64 rangMs = sinceStart.elapsed();
        ASSERT_TRUE(rang) << "no alarm";
        EXPECT_GT(rangMs, kLeadSeconds * 1000 / kRate) << "rang before the change";
        const double fakeSeconds = static_cast<double>(rangMs - startedMs) * kRate / 1000;
        EXPECT_NEAR(fakeSeconds, 120, 25) << "rang after " << fakeSeconds << " fake seconds";
        RecordProperty(std::string(c.name) + "_fake_seconds", std::to_string(fakeSeconds));
        EXPECT_EQ(stopClock(), 0);
    }
}

} // namespace
} // namespace maruclock::test
