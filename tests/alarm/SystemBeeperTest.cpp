// The system beep against real sound servers: the private PulseAudio daemon of
// scripts/with-xvfb --pulse, a server that is not there, and one that never answers.
#include "SilentServer.h"
#include "SinkRecorder.h"
#include "platform/widgets/SystemBeeper.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QCoreApplication>("alarm_sound_test"));

// Runs the event loop, where the beeper's deadlines and the sound thread's
// fallbacks arrive.
void pump(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class SystemBeeperTest : public ::testing::Test {
protected:

    // Beeps like the alarm, every half second, then waits out the answer deadline.
    void beepLikeTheAlarm(SystemBeeper& beeper, int times)
    {
        for (int i = 0; i < times; ++i) {
            beeper.beep();
            pump(500);
        }
        pump(SystemBeeper::kAnswerDeadlineMs + 500);
    }

    int fallbacks = 0;
};

TEST_F(SystemBeeperTest, EveryBeepIsPlayedByTheSoundServer)
{
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under scripts/with-xvfb --pulse";
    SinkRecorder sink;
    ASSERT_TRUE(sink.start()) << "cannot record the null sink";
    pump(300);
    sink.collect();
    ASSERT_TRUE(sink.sounds().empty()) << "the sink was not silent before the first beep";
    const std::size_t before = sink.size();

    SystemBeeper beeper([this] { ++fallbacks; });
    beepLikeTheAlarm(beeper, 3);
    sink.collect();
    EXPECT_EQ(sink.sounds(before).size(), 3u);
    EXPECT_EQ(fallbacks, 0);
}

TEST_F(SystemBeeperTest, WithoutASoundServerEveryBeepRingsTheFallbackOnce)
{
    const QTemporaryDir nowhere;
    const ScopedEnv server("PULSE_SERVER", "unix:" + nowhere.filePath(QStringLiteral("native")).toStdString());
    // Only the sound server's driver, so that a sound card of the machine running
    // the test cannot answer instead.
    const ScopedEnv driver("CANBERRA_DRIVER", "pulse");
    SystemBeeper beeper([this] { ++fallbacks; });
    beepLikeTheAlarm(beeper, 3);
    EXPECT_EQ(fallbacks, 3);
}

TEST_F(SystemBeeperTest, AServerThatNeverAnswersNeitherBlocksNorSilencesTheBeeps)
{
    const SilentServer hung;
    ASSERT_TRUE(hung.listening());
    const ScopedEnv server("PULSE_SERVER", hung.address());
    const ScopedEnv driver("CANBERRA_DRIVER", "pulse");
    auto beeper = std::make_unique<SystemBeeper>([this] { ++fallbacks; });
    // beep() returning at all is the first half: libcanberra waits on such a
    // server without end.
    beepLikeTheAlarm(*beeper, 3);
    EXPECT_EQ(fallbacks, 3);
    // Nor does the sound thread, stuck on the server, hold up the program's end.
    beeper.reset();
    pump(200);
    EXPECT_EQ(fallbacks, 3);
}

} // namespace
} // namespace maruclock::test
