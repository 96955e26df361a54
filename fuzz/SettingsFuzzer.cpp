// Arbitrary bytes as the settings file: read through the INI store, converted into
// the seventeen values of a clock load, painted as a clock face and as a countdown
// dial, written back and saved. Nothing may crash or hang, every value must be what
// its text says within its field's type (or the key's default), and the saved file
// must read back to the same values and save again to the same bytes.
#include "clock/ClockController.h"
#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"
#include "settings/StoredSettings.h"
#include "settings/ValueConversion.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>

namespace maruclock::fuzz {
namespace {

const Font kInitialFont{"Sans", 9, false, false};

// Every failed property ends the run with its key, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const char* key)
{
    std::fprintf(stderr, "settings_fuzzer: %s (key %s)\n", what, key);
    std::abort();
}

class FixedTime : public TimeSource {
public:
    LocalDateTime now() const override { return m_Now; }
    std::int64_t steadyMilliseconds() const override { return m_Now.localMilliseconds(); }
    void set(const LocalDateTime& now) { m_Now = now; }

private:
    LocalDateTime m_Now;
};

// Checks every face shown: text only ever the face's own, pens and radius in range.
class FuzzPort : public ClockView {
public:
    TwipsSize faceSize() const override { return {2775, 2535}; }
    TwipsSize textSize(const std::string& text) override { return {60.0 * static_cast<double>(text.size()), 200}; }
    void setFaceFont(const Font& f) override { font = f; }
    void showFace(const FaceModel& face) override
    {
        if (face.dial.edge && face.dial.edge->radius < 0)
            fail("negative radius", "-");
        const auto checkText = [](const FaceText& text) {
            if (text.text.empty() || text.text.size() > 24)
                fail("face text of unexpected length", "-");
        };
        for (const FaceText& numeral : face.dial.numerals)
            checkText(numeral);
        if (face.readout)
            checkText(*face.readout);
        const auto checkPen = [](const FaceHand& hand) {
            if (hand.penWidthPx < 1 || hand.penWidthPx > 5)
                fail("pen width out of range", "-");
        };
        for (const FaceHand& hand : face.hands)
            checkPen(hand);
        if (face.secondHand)
            checkPen(*face.secondHand);
    }
    void repaintFace() override {}
    ShapeMetrics shapeMetrics() const override { return {{2775, 2535}, {15, 15}, 4, 4}; }
    void setRoundShape(const std::optional<PixelRect>&) override {}
    void setCaptionBarVisible(bool) override {}
    void setTopMost(bool) override {}
    void setChimeTimerRunning(bool) override {}
    void openAlarm(const std::string&) override { ++alarms; }
    void openSettingsDialog(ClockSettings&) override {}
    void closeWindow() override {}

    Font font;
    int alarms = 0;
};

class SilentBeeper : public Beeper {
public:
    void beep() override {}
};

// --- the oracle: what the stored text says, worked out independently ------------

template <typename Int>
Int expectedInteger(const std::optional<std::string>& text, Int fallback)
{
    if (!text)
        return fallback;
    const auto number = parseNumber(*text);
    if (!number)
        return fallback;
    // The default rounding mode rounds half to even.
    const double rounded = std::nearbyint(*number);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min())
        || rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return fallback;
    return static_cast<Int>(rounded);
}

// Whether a flag read from text is right: "true" and "false" in any case, around
// them spaces and tabs; else any number that parses, non-zero being true; else the
// default. Which other white space may surround the words is the reader's choice,
// so where it would change the answer either answer passes.
bool flagMatches(const std::optional<std::string>& text, bool fallback, bool value)
{
    if (!text)
        return value == fallback;
    const auto word = [&text](const char* blanks) {
        std::string_view t = *text;
        const auto blank = [blanks](char c) { return c != '\0' && std::strchr(blanks, c) != nullptr; };
        while (!t.empty() && blank(t.front()))
            t.remove_prefix(1);
        while (!t.empty() && blank(t.back()))
            t.remove_suffix(1);
        std::string lower(t);
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return lower == "true" ? std::optional<bool>(true) : lower == "false" ? std::optional<bool>(false) : std::nullopt;
    };
    const std::optional<bool> strict = word(" \t");
    if (strict)
        return value == *strict;
    const auto number = parseNumber(*text);
    const bool expected = number ? *number != 0 : fallback;
    const std::optional<bool> loose = word(" \t\n\r\f\v");
    return value == expected || (loose && value == *loose);
}

void checkFlagRepresentation(const bool& flag, const char* key)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    if (byte > 1)
        fail("flag holds neither true nor false", key);
}

void checkLoaded(const SettingsStore& store, const StoredSettings& got)
{
    const StoredSettings defaults = defaultSettings(kInitialFont);
    const auto text = [&store](const char* key) { return store.readText(key); };
    const auto flag = [&](const char* key, const bool& value, bool fallback) {
        checkFlagRepresentation(value, key);
        if (!flagMatches(text(key), fallback, value))
            fail("flag differs from its text", key);
    };
    const auto integer = [&](const char* key, auto value, auto fallback) {
        if (value != expectedInteger(text(key), fallback))
            fail("number differs from its text", key);
    };
    const auto string = [&](const char* key, const std::string& value, const std::string& fallback) {
        if (value != text(key).value_or(fallback))
            fail("text differs from the stored text", key);
    };
    const ClockSettings& c = got.clock;
    const ClockSettings& d = defaults.clock;
    flag("Round", got.round, defaults.round);
    flag("TopMost", got.topMost, defaults.topMost);
    integer("EdgeColor", c.colours.edge, d.colours.edge);
    integer("BackColor", c.colours.back, d.colours.back);
    integer("ForeColor", c.colours.fore, d.colours.fore);
    integer("HourColor", c.colours.hourHand, d.colours.hourHand);
    integer("MinColor", c.colours.minuteHand, d.colours.minuteHand);
    integer("SecColor", c.colours.secondHand, d.colours.secondHand);
    string("FontName", c.font.family, d.font.family);
    // Held as a real, stored as whole points of 32 bits.
    integer("FontSize", static_cast<std::int32_t>(c.font.points), static_cast<std::int32_t>(d.font.points));
    flag("FontBold", c.font.bold, d.font.bold);
    flag("FontItalic", c.font.italic, d.font.italic);
    integer("Timer1", c.countdownMinutes[0], d.countdownMinutes[0]);
    integer("Timer2", c.countdownMinutes[1], d.countdownMinutes[1]);
    integer("Timer3", c.countdownMinutes[2], d.countdownMinutes[2]);
    string("Caption", c.alarmText, d.alarmText);
    flag("Beep", c.hourlyChime, d.hourlyChime);
}

// --- the settings file on tmpfs -------------------------------------------------

std::string g_Path;

void writeInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(g_Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("settings_fuzzer: open");
        std::exit(2);
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror("settings_fuzzer: write");
            std::exit(2);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// 2026-03-01 00:00:00 plus seconds, within March.
LocalDateTime afterMidnight(std::int64_t seconds)
{
    return {2026, 3, 1 + static_cast<int>(seconds / 86400), static_cast<int>(seconds / 3600 % 24),
        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), 0};
}

LocalDateTime timeOf(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return {2026, 3, 1, static_cast<int>(h % 24), static_cast<int>((h >> 8) % 60), static_cast<int>((h >> 16) % 60), 0};
}

} // namespace
} // namespace maruclock::fuzz

using namespace maruclock;
using namespace maruclock::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Tmpfs, so that the fsync of every save costs nothing.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string dir = std::string(base) + "/maruclock-fuzz-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        std::perror("settings_fuzzer: mkdtemp");
        std::exit(2);
    }
    g_Path = dir + "/maruclock.ini";
    static const std::string cleanupDir = dir;
    std::atexit([] {
        ::unlink(g_Path.c_str());
        ::rmdir(cleanupDir.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    writeInput(data, size);

    SettingsFile file(g_Path);
    GeneralSettingsStore store(file);
    FixedTime time;
    time.set(timeOf(data, size));
    FuzzPort port;
    SilentBeeper beeper;
    ClockSettings settings;
    ClockController window(port, time, beeper, settings);

    window.load(store, kInitialFont);
    const StoredSettings loaded{window.round(), window.topMost(), settings};
    checkLoaded(store, loaded);
    if (port.font != Font{settings.font.family, settings.font.points, settings.font.bold, settings.font.italic})
        fail("the face font is not the loaded font", "FontName");

    // A second later; then each stored countdown as a dial, through its first
    // second, its last and its end: lengths may be anything a 16-bit number holds.
    time.set({2026, 3, 1, 23, 59, 59, 0});
    window.onTick();
    for (const MenuCommand item : {MenuCommand::Countdown1, MenuCommand::Countdown2, MenuCommand::Countdown3}) {
        const std::int16_t minutes = settings.countdownMinutes[static_cast<std::size_t>(*MenuModel::countdownIndex(item))];
        if (minutes == 0)
            continue;
        time.set(afterMidnight(0));
        const int alarmsBefore = port.alarms;
        window.onMenuCommand(item); // starts the countdown and paints its dial
        if (minutes < 0) {
            // Nothing remains of a negative length: it rings at once, and only once.
            if (port.alarms != alarmsBefore + 1 || !window.alarmOpen())
                fail("a negative countdown did not ring once at once", "Timer");
            window.onAlarmConfirmed();
            continue;
        }
        const std::int64_t length = std::int64_t{minutes} * 60;
        if (port.alarms != alarmsBefore || window.readout() != std::to_string(length))
            fail("a countdown did not start with its whole length", "Timer");
        time.set(afterMidnight(length - 1));
        window.onResize(); // a face at the time set
        if (port.alarms != alarmsBefore || window.readout() != "1")
            fail("a countdown rang early", "Timer");
        time.set(afterMidnight(length));
        window.onResize(); // a face at the time set
        window.onResize(); // a face at the time set
        if (port.alarms != alarmsBefore + 1 || !window.alarmOpen())
            fail("a countdown did not ring exactly once at its end", "Timer");
        window.onAlarmConfirmed();
    }
    if (window.hourDivisions() != 12 || window.minuteDivisions() != 60 || window.countdownMinutes() != 0)
        fail("clock mode not restored", "-");

    window.writeSettings(store);
    if (!file.save())
        fail("a save to a writable folder failed", "-");

    // The saved file holds the same seventeen values, and saving them again
    // changes nothing: the file a save leaves must parse as the one it saved.
    SettingsFile reread(g_Path);
    GeneralSettingsStore rereadStore(reread);
    if (readAllSettings(rereadStore, kInitialFont) != loaded)
        fail("the saved file reads back different values", "-");
    const auto first = readWholeFile(g_Path, kMaxSettingsFileSize);
    writeAllSettings(rereadStore, loaded);
    if (!reread.save())
        fail("the second save failed", "-");
    const auto second = readWholeFile(g_Path, kMaxSettingsFileSize);
    if (!first || !second || *first != *second)
        fail("saving the same values again changed the file", "-");
    return 0;
}
