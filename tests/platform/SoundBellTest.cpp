// The bell's sound thread against a sound backend that the test holds up: a server
// that keeps the connection or the play request waiting until it is let go.
#include "platform/SoundBell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace maruclock::test {
namespace {

using namespace std::chrono_literals;

// A backend whose open() and play() each wait, while held, until let go; records
// what it was asked and the sound thread's signal mask.
class HeldBackend : public SoundBackend {
public:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool holdOpen = false;
        bool holdPlay = false;
        bool openSucceeds = true;
        bool playSucceeds = true;
        int opens = 0;
        int plays = 0; // play requests made (each one may sound)
        int closes = 0;
        bool inOpen = false;
        bool inPlay = false;
        sigset_t threadMask {};

        // Waits until done() holds, for up to two seconds.
        template <typename Done>
        bool waitFor(Done&& done)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, 2s, done);
        }
        void set(bool State::*flag, bool value)
        {
            const std::lock_guard lock(mutex);
            this->*flag = value;
            changed.notify_all();
        }
    };

    explicit HeldBackend(std::shared_ptr<State> state) : m_State(std::move(state)) {}

    bool open() override
    {
        State& s = *m_State;
        std::unique_lock lock(s.mutex);
        pthread_sigmask(SIG_BLOCK, nullptr, &s.threadMask);
        ++s.opens;
        s.inOpen = true;
        s.changed.notify_all();
        s.changed.wait(lock, [&s] { return !s.holdOpen; });
        s.inOpen = false;
        s.changed.notify_all();
        return s.openSucceeds;
    }
    bool play() override
    {
        State& s = *m_State;
        std::unique_lock lock(s.mutex);
        ++s.plays;
        s.inPlay = true;
        s.changed.notify_all();
        s.changed.wait(lock, [&s] { return !s.holdPlay; });
        s.inPlay = false;
        s.changed.notify_all();
        return s.playSucceeds;
    }
    void close() override
    {
        const std::lock_guard lock(m_State->mutex);
        ++m_State->closes;
        m_State->changed.notify_all();
    }

private:
    std::shared_ptr<State> m_State; // shared with the test, which may outlive a stuck thread
};

class SoundBellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bell = std::make_unique<SoundBell>(std::make_unique<HeldBackend>(state), [this] { ++unplayed; });
    }

    // Waits until the sound thread is out of the backend.
    bool idle()
    {
        return state->waitFor([this] { return !state->inOpen && !state->inPlay; });
    }

    // Rings as soon as the bell before is done with, for up to two seconds.
    std::optional<SoundBell::Handed> ringWhenFree()
    {
        for (int i = 0; i < 400; ++i) {
            if (const auto handed = bell->ring())
                return handed;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    std::shared_ptr<HeldBackend::State> state = std::make_shared<HeldBackend::State>();
    std::atomic<int> unplayed{0};
    std::unique_ptr<SoundBell> bell;
};

TEST_F(SoundBellTest, ABellIsPlayedOnceOverOneConnection)
{
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // ring() is refused while the bell before is under way.
        const auto handed = ringWhenFree();
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->connects, i == 1) << "only the first bell opens the connection";
        ASSERT_TRUE(state->waitFor([&] { return state->plays == i; }));
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(state->opens, 1);
    EXPECT_EQ(unplayed, 0);
    EXPECT_TRUE(bell->stop());
    EXPECT_EQ(state->closes, 1);
}

TEST_F(SoundBellTest, ABellTakenBackWhileConnectingIsNeverPlayed)
{
    state->set(&HeldBackend::State::holdOpen, true);
    const auto handed = bell->ring();
    ASSERT_TRUE(handed.has_value());
    ASSERT_TRUE(state->waitFor([&] { return state->inOpen; }));
    // The deadline: the owner rings another bell in its place.
    EXPECT_TRUE(bell->abandon(handed->number));
    EXPECT_FALSE(bell->abandon(handed->number)) << "taken back twice";
    // The server answers late.
    state->set(&HeldBackend::State::holdOpen, false);
    ASSERT_TRUE(idle());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(state->plays, 0) << "a beep rung in its place sounded again";
    EXPECT_EQ(unplayed, 0);
    // The connection is kept for the next bell, which is played.
    const auto next = ringWhenFree();
    ASSERT_TRUE(next.has_value());
    EXPECT_FALSE(next->connects);
    EXPECT_TRUE(state->waitFor([&] { return state->plays == 1; }));
    EXPECT_EQ(state->opens, 1);
}

TEST_F(SoundBellTest, ABellWhosePlayRequestIsUnderWayCannotBeTakenBack)
{
    state->set(&HeldBackend::State::holdPlay, true);
    const auto handed = bell->ring();
    ASSERT_TRUE(handed.has_value());
    ASSERT_TRUE(state->waitFor([&] { return state->inPlay; }));
    EXPECT_FALSE(bell->abandon(handed->number)) << "it may still sound: no other bell in its place";
    state->set(&HeldBackend::State::holdPlay, false);
    ASSERT_TRUE(idle());
    EXPECT_EQ(state->plays, 1);
    EXPECT_EQ(unplayed, 0);
}

TEST_F(SoundBellTest, AFailureIsReportedUnlessTakenBackAndPausesTheServer)
{
    struct Case {
        const char* name;
        bool openSucceeds;
        bool playSucceeds;
    };
    for (const Case& c : {Case{"no server", false, true}, Case{"server refuses", true, false}}) {
        SCOPED_TRACE(c.name);
        state = std::make_shared<HeldBackend::State>();
        unplayed = 0;
        state->openSucceeds = c.openSucceeds;
        state->playSucceeds = c.playSucceeds;
        bell = std::make_unique<SoundBell>(std::make_unique<HeldBackend>(state), [this] { ++unplayed; });
        ASSERT_TRUE(bell->ring().has_value());
        ASSERT_TRUE(state->waitFor([&] { return state->opens == 1; }));
        ASSERT_TRUE(idle());
        for (int i = 0; i < 100 && unplayed == 0; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(unplayed, 1);
        // Within the retry pause the caller rings its own bell at once.
        EXPECT_FALSE(bell->ring().has_value());
        EXPECT_EQ(state->closes, c.openSucceeds ? 1 : 0) << "a refused sound drops the connection";
    }

    // Taken back while connecting, then no server after all: not reported again.
    state = std::make_shared<HeldBackend::State>();
    unplayed = 0;
    state->holdOpen = true;
    state->openSucceeds = false;
    bell = std::make_unique<SoundBell>(std::make_unique<HeldBackend>(state), [this] { ++unplayed; });
    const auto handed = bell->ring();
    ASSERT_TRUE(handed.has_value());
    ASSERT_TRUE(state->waitFor([&] { return state->inOpen; }));
    EXPECT_TRUE(bell->abandon(handed->number));
    state->set(&HeldBackend::State::holdOpen, false);
    ASSERT_TRUE(idle());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(unplayed, 0);
}

TEST_F(SoundBellTest, WhileABellIsUnderWayTheNextIsRefused)
{
    state->set(&HeldBackend::State::holdOpen, true);
    ASSERT_TRUE(bell->ring().has_value());
    ASSERT_TRUE(state->waitFor([&] { return state->inOpen; }));
    EXPECT_FALSE(bell->ring().has_value());
    state->set(&HeldBackend::State::holdOpen, false);
}

TEST_F(SoundBellTest, AThreadStuckOnTheServerIsReportedAtStop)
{
    state->set(&HeldBackend::State::holdOpen, true);
    ASSERT_TRUE(bell->ring().has_value());
    ASSERT_TRUE(state->waitFor([&] { return state->inOpen; }));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(bell->stop(100ms)) << "the thread is still inside the backend";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
    EXPECT_FALSE(bell->stop()) << "the same answer again";
    EXPECT_TRUE(SoundBell::threadLeftBehind()) << "the program's end must hear of it";
    EXPECT_FALSE(bell->ring().has_value()) << "no bells after the stop";
    bell.reset();
    // Let the thread left behind finish, with the backend it still owns.
    state->set(&HeldBackend::State::holdOpen, false);
    EXPECT_TRUE(state->waitFor([&] { return state->closes == 1; })) << "it closes the connection it made";
    std::this_thread::sleep_for(20ms); // and ends
}

TEST_F(SoundBellTest, TheSoundThreadBlocksOnlyTheTerminationSignals)
{
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    ASSERT_TRUE(bell->ring().has_value());
    ASSERT_TRUE(state->waitFor([&] { return state->opens == 1; }));
    ASSERT_TRUE(idle());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EQ(sigismember(&state->threadMask, signal), 1) << strsignal(signal);
    }
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
        EXPECT_EQ(sigismember(&state->threadMask, signal), 0) << strsignal(signal);
    }
    // The caller's own mask is as it was.
    sigset_t after;
    pthread_sigmask(SIG_BLOCK, nullptr, &after);
    for (int signal = 1; signal < 32; ++signal) {
        EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << strsignal(signal);
    }
}

} // namespace
} // namespace maruclock::test
