// A save must read back as saved, whatever the file held before: the next start
// has to see exactly the values the last run wrote.
#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"
#include "settings/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace maruclock {
namespace {

namespace fs = std::filesystem;

const Font kInitialFont{"Sans", 9, false, false};

struct Case {
    const char* name;
    const char* before; // the file as found
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Files a person or another program may leave, each with a line that is none of
// ours as first read. Found by the settings fuzzer.
const Case kCases[] = {
    {"CrLfLineEnds", "[General]\r\nRound=0\r\nMyNote=kept\r\n"},
    {"ByteOrderMark", "\xEF\xBB\xBFRound=0\n"},
    {"DoubledByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBFRound=0\n"},
    {"HeaderEndingInTwoCarriageReturns", "[Other]\n[General]\r\r\nRound=0\n"},
};

class SaveRoundTripTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "maruclock-roundtrip-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "maruclock.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // One run: load, then unload and save.
    StoredSettings run() const
    {
        SettingsFile file(path);
        GeneralSettingsStore store(file);
        const StoredSettings loaded = readAllSettings(store, kInitialFont);
        writeAllSettings(store, loaded);
        const Status saved = file.save();
        EXPECT_TRUE(saved) << saved.message();
        return loaded;
    }

    std::string onDisk() const { return readWholeFile(path, kMaxSettingsFileSize).value().value_or(""); }

    fs::path dir;
    std::string path;
};

TEST_P(SaveRoundTripTest, TheNextRunReadsWhatTheLastOneSaved)
{
    std::ofstream(path, std::ios::binary) << GetParam().before;
    const StoredSettings first = run();
    const std::string afterFirst = onDisk();
    const StoredSettings second = run();
    EXPECT_EQ(second, first) << "the second run read other values than the first one saved (Round "
                             << first.round << " saved, " << second.round << " read)";
    EXPECT_EQ(onDisk(), afterFirst) << "saving the same values again changed the file";
}

INSTANTIATE_TEST_SUITE_P(Files, SaveRoundTripTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace maruclock
