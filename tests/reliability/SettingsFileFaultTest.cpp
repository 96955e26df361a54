// Settings files a hostile or careless user makes: a FIFO, a file just under the
// size the reader takes whose save would be over it, hand edits while the clock
// runs, and 16 MiB of lines that each cost the parser something.
#include "FaultFixture.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

namespace maruclock::test {
namespace {

// The most a settings file may have: larger files are not read.
constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

// Under AddressSanitizer the resident memory of two runs differs by up to 180 MiB
// for reasons of its allocator (freed blocks held in quarantine, its own caches),
// so there the figures are only recorded.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kComparableMemory = false;
#elif defined(__has_feature)
constexpr bool kComparableMemory = !__has_feature(address_sanitizer);
#else
constexpr bool kComparableMemory = true;
#endif

class HostileSettingsFileTest : public ClockFaultTest {};

TEST_F(HostileSettingsFileTest, AFifoNeitherHangsTheStartNorIsReplaced)
{
    const QByteArray path = clock.settingsPath().toLocal8Bit();
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    const QString errors = scratch.filePath(QStringLiteral("errors.txt"));
    clock.setErrorFile(errors);
    ASSERT_TRUE(startClock()) << "no window with a FIFO as the settings file: " << noWindow();
    doubleClickWindow();
    EXPECT_EQ(stopClock(), 0);
    struct stat info {};
    ASSERT_EQ(::lstat(path.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
    // The run's changes are not saved, and the clock says so once.
    const QStringList said = linesWith(errors, clock.settingsPath());
    ASSERT_EQ(said.size(), 1) << "not said once on standard error: " << readBytes(errors);
    EXPECT_TRUE(said[0].contains(QLatin1String("FIFO"))) << said[0].toStdString();
}

TEST_F(HostileSettingsFileTest, TheClockWritesNoFileItWouldNotReadBack)
{
    // Read whole, but with the other sixteen keys and the window's place its save
    // would be larger than the reader takes.
    const std::string old = "[General]\nCaption=" + std::string(kLargestFile - 40, 'a') + "\n";
    ASSERT_LE(old.size(), kLargestFile);
    writeBytes(clock.settingsPath(), old);
    const QString errors = scratch.filePath(QStringLiteral("errors.txt"));
    clock.setErrorFile(errors);
    ASSERT_TRUE(startClock()) << noWindow();
    doubleClickWindow();
    EXPECT_EQ(stopClock(), 0);

    const std::string now = readBytes(clock.settingsPath());
    EXPECT_EQ(now.size(), old.size());
    EXPECT_TRUE(now == old) << "the file was rewritten";
    EXPECT_EQ(linesWith(errors, clock.settingsPath()).size(), 1) << "not said once on standard error: " << readBytes(errors);

    // And the next run still reads it.
    SettingsFile next(clock.settingsPath().toStdString());
    EXPECT_EQ(next.value("General", "Caption").value_or("").size(), kLargestFile - 40);
}

TEST_F(HostileSettingsFileTest, WhatIsDoneToTheFileDuringTheRunSurvivesTheSave)
{
    const std::string atStart = "[General]\nTimer1=5\n";
    const std::string handEdited = "[General]\nTimer1=7\n; note\n[Mine]\nx=1\n";
    struct Case {
        const char* what;
        std::optional<std::string> duringRun; // empty: the file is removed
        // Checks the file the save left.
        std::function<void(const std::string&)> check;
    };
    const std::string unreadable(kLargestFile + 1, 'x');
    const Case cases[] = {
        {"edited by hand", handEdited, [](const std::string& saved) {
             // The clock's value wins for its key; everything else of the edit stays.
             EXPECT_TRUE(saved.starts_with("[General]\nTimer1=5\n")) << saved;
             EXPECT_NE(saved.find("\n; note\n[Mine]\nx=1\n"), std::string::npos) << saved;
         }},
        {"replaced by a file too large to read", unreadable,
            [&unreadable](const std::string& saved) { EXPECT_TRUE(saved == unreadable) << "overwritten"; }},
        {"removed", std::nullopt, [](const std::string& saved) {
             EXPECT_TRUE(saved.starts_with("[General]\nRound=-1\n")) << saved;
             EXPECT_NE(saved.find("\nTimer1=5\n"), std::string::npos) << saved;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(clock.settingsPath(), atStart);
        ASSERT_TRUE(startClock()) << noWindow();
        if (c.duringRun)
            writeBytes(clock.settingsPath(), *c.duringRun);
        else
            QFile::remove(clock.settingsPath());
        EXPECT_EQ(stopClock(), 0);
        const std::string saved = readBytes(clock.settingsPath());
        if (saved.size() < kLargestFile) {
            EXPECT_TRUE(isCompleteSave(clock.settingsPath())) << saved;
        }
        c.check(saved);
    }
}

// --- memory ------------------------------------------------------------------------

class SettingsMemoryTest : public ClockFaultTest {
protected:
    // The clock's peak resident memory, in KiB, once it has loaded that file and
    // painted its face.
    std::optional<long> peakWith(const std::string& file)
    {
        writeBytes(clock.settingsPath(), file);
        if (!startClock())
            return std::nullopt;
        const std::optional<long> peak = peakResidentKiB(clock.processId());
        EXPECT_EQ(stopClock(), 0);
        return peak;
    }
};

TEST_F(SettingsMemoryTest, AFileAsLargeAsTheReaderTakesCostsAFewTimesItsSize)
{
    const std::optional<long> baseline = peakWith("[General]\nTimer1=5\n");
    ASSERT_TRUE(baseline) << noWindow();
    RecordProperty("peak_kib_small_file", std::to_string(*baseline));
    const auto repeated = [](const std::string& line) {
        std::string text;
        text.reserve(kLargestFile);
        while (text.size() + line.size() <= kLargestFile)
            text += line;
        return text;
    };
    const std::pair<const char*, std::string> files[] = {
        {"newlines", std::string(kLargestFile, '\n')},
        {"short_keys", repeated("a=\n")},
        {"section_headers", repeated("[a]\n")},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const std::optional<long> peak = peakWith(file);
        ASSERT_TRUE(peak) << noWindow();
        RecordProperty(std::string("peak_kib_16_mib_of_") + name, std::to_string(*peak));
        // Memory for what is stored, not for every line: the text and a small index.
        if (kComparableMemory) {
            EXPECT_LT(*peak - *baseline, static_cast<long>(6 * kLargestFile / 1024))
                << name << ": " << *peak << " KiB at the peak, " << *baseline << " KiB with a small file";
        }
    }
}

} // namespace
} // namespace maruclock::test
