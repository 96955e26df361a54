// The clock's hot paths: painting the face with the real face image (the next
// second with the still face kept, a new minute, afresh, and the countdown dial), the
// tick that finds the second unchanged, and reading and writing the seventeen
// settings.
#include "BenchSupport.h"

#include "clock/ClockController.h"
#include "settings/SettingsFile.h"
#include "platform/SystemTimeSource.h"
#include "settings/StoredSettings.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace maruclock::bench {
namespace {

namespace fs = std::filesystem;

class NoBeep : public Beeper {
public:
    void beep() override {}
};

Font applicationFont()
{
    const QFont font = QGuiApplication::font();
    return {font.family().toStdString(), font.pointSizeF() > 0 ? font.pointSizeF() : 9, false, false};
}

// A loaded clock window on the real face image, as the program has it after start-up.
struct LoadedClock {
    LoadedClock(int pixels, double devicePixelRatio, const TimeSource& time)
        : port(pixels, devicePixelRatio), window(port, time, beeper, settings)
    {
        SettingsFile noFile;
        window.load(GeneralSettingsStore(noFile), applicationFont());
    }

    FacePort port;
    NoBeep beeper;
    ClockSettings settings;
    ClockController window;
};

// One face per iteration, each a second later than the one before, so the hands
// move as they do in the running clock: the still face is kept and only the
// second hand's rectangle is repainted, but for the minute hand every tenth face
// and the read-out and hour hand every sixtieth. Args: side in pixels, device pixel
// ratio.
void BM_FaceNextSecond(benchmark::State& state)
{
    SetTime time;
    LoadedClock clock(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)), time);
    for (auto _ : state) {
        time.nextSecond();
        clock.window.onTick();
    }
    benchmark::DoNotOptimize(clock.port.windowImage().constBits());
    state.counters["device_px"] = static_cast<double>(clock.port.windowImage().width());
}
BENCHMARK(BM_FaceNextSecond)->ArgNames({"px", "dpr"})->Args({200, 1})->Args({1000, 1})->Args({200, 2})->Args({1000, 2})
    ->Unit(benchmark::kMicrosecond);

// One face a minute and a second later than the one before: each has a new
// read-out and new hour, minute and second hands, so the kept face is repainted
// where they changed.
void BM_FaceNextMinute(benchmark::State& state)
{
    SetTime time;
    LoadedClock clock(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)), time);
    for (auto _ : state) {
        for (int i = 0; i < 61; ++i)
            time.nextSecond();
        clock.window.onTick();
    }
}
BENCHMARK(BM_FaceNextMinute)->ArgNames({"px", "dpr"})->Args({200, 1})->Args({1000, 2})
    ->Unit(benchmark::kMicrosecond);

// The whole face afresh, as after a resize, new colours or font, or a switch of
// mode: here round and rectangular in turn, so that the kept face cannot be used.
void BM_FaceAfresh(benchmark::State& state)
{
    SetTime time;
    LoadedClock clock(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)), time);
    for (auto _ : state)
        clock.window.onDoubleClick();
}
BENCHMARK(BM_FaceAfresh)->ArgNames({"px", "dpr"})->Args({200, 1})->Args({1000, 2})
    ->Unit(benchmark::kMicrosecond);

// The countdown dial of the longest preset: sixty dots instead of the numerals, and
// a read-out that changes every second, under the minute hand.
void BM_CountdownNextSecond(benchmark::State& state)
{
    SetTime time;
    LoadedClock clock(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)), time);
    clock.settings.countdownMinutes[0] = 60;
    clock.window.onMenuCommand(MenuCommand::Countdown1);
    for (auto _ : state) {
        time.nextSecond();
        clock.window.onTick();
    }
}
BENCHMARK(BM_CountdownNextSecond)->ArgNames({"px", "dpr"})->Args({200, 1})->Args({1000, 2})
    ->Unit(benchmark::kMicrosecond);

// A tick that finds the second unchanged (one that came a hair early, or after the
// clock was set back) must cost next to nothing.
void BM_TickSameSecondFakeClock(benchmark::State& state)
{
    SetTime time;
    LoadedClock clock(200, 1, time);
    clock.window.onTick(); // takes the current second
    for (auto _ : state)
        clock.window.onTick();
}
BENCHMARK(BM_TickSameSecondFakeClock);

// The same with the system's clocks, as the program runs it: clock_gettime and
// localtime_r for each reading. A tick that crosses a second paints, so that
// iteration is timed but such iterations are one in about ten million here.
void BM_TickSameSecondSystemClock(benchmark::State& state)
{
    SystemTimeSource time;
    LoadedClock clock(200, 1, time);
    for (auto _ : state)
        clock.window.onTick();
}
BENCHMARK(BM_TickSameSecondSystemClock);

// A settings file as the program writes it, in a private folder, removed at exit.
class SettingsFolder {
public:
    explicit SettingsFolder(const fs::path& parent)
    {
        std::string pattern = (parent / "maruclock-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_Dir = pattern;
        StoredSettings values = defaultSettings(applicationFont());
        values.clock.countdownMinutes[0] = 3;
        values.clock.countdownMinutes[1] = 10;
        values.clock.countdownMinutes[2] = 60;
        SettingsFile file(path());
        GeneralSettingsStore store(file);
        writeAllSettings(store, values);
        file.setValue("Window", "X", "400");
        file.setValue("Window", "Y", "300");
        if (const Status saved = file.save(); !saved) {
            std::fprintf(stderr, "%s\n", saved.message().c_str());
            std::exit(1);
        }
    }
    ~SettingsFolder() { fs::remove_all(m_Dir); }

    std::string path() const { return (m_Dir / "maruclock.ini").string(); }

private:
    fs::path m_Dir;
};

// Tmpfs where there is one, so the figure is the program's and not the disk's.
fs::path memoryBackedTemp()
{
    return ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// Start-up: read the file, parse it and convert the seventeen values.
void BM_ReadSettingsFile(benchmark::State& state)
{
    const SettingsFolder folder(memoryBackedTemp());
    const Font font = applicationFont();
    for (auto _ : state) {
        SettingsFile file(folder.path());
        benchmark::DoNotOptimize(readAllSettings(GeneralSettingsStore(file), font));
    }
}
BENCHMARK(BM_ReadSettingsFile)->Unit(benchmark::kMicrosecond);

// Unload: the seventeen values into the document, then the atomic replacement of
// the file (temporary file, fsync, rename, fsync of the folder). Arg 0 writes to
// tmpfs, where fsync is free; arg 1 to the temporary folder's file system.
void BM_WriteSettingsFile(benchmark::State& state)
{
    const SettingsFolder folder(state.range(0) == 0 ? memoryBackedTemp() : fs::temp_directory_path());
    SettingsFile file(folder.path());
    GeneralSettingsStore store(file);
    StoredSettings values = readAllSettings(store, applicationFont());
    bool saved = true;
    for (auto _ : state) {
        values.clock.colours.secondHand ^= 1; // a real change every time
        writeAllSettings(store, values);
        saved = file.save().ok() && saved;
    }
    if (!saved)
        state.SkipWithError("a save failed");
}
BENCHMARK(BM_WriteSettingsFile)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The conversions alone, against the document in memory.
void BM_ReadWriteSeventeenInMemory(benchmark::State& state)
{
    const SettingsFolder folder(memoryBackedTemp());
    SettingsFile file(folder.path());
    GeneralSettingsStore store(file);
    const Font font = applicationFont();
    for (auto _ : state) {
        const StoredSettings values = readAllSettings(store, font);
        writeAllSettings(store, values);
    }
}
BENCHMARK(BM_ReadWriteSeventeenInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace maruclock::bench

int main(int argc, char** argv)
{
    // The face image needs fonts and a paint engine, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
