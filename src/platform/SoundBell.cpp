#include "SoundBell.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>

namespace maruclock {

namespace {

std::atomic<bool> g_threadLeftBehind{false};

// Starts a thread that blocks the termination signals (and inherits nothing else
// blocked from the caller but what the caller blocks): the mask is set around the
// thread's creation, so the thread never runs a moment without it, and the
// caller's own mask is restored after.
template <typename... Args>
std::thread startWithTerminationSignalsBlocked(Args&&... args)
{
    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGINT);
    sigaddset(&termination, SIGHUP);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &termination, &before);
    try {
        std::thread started(std::forward<Args>(args)...);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return started;
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
}

} // namespace

struct SoundBell::Shared {
    explicit Shared(std::unique_ptr<SoundBackend> b) : backend(std::move(b)) {}

    // Only the sound thread calls it; it outlives the owner when the thread is left
    // behind.
    std::unique_ptr<SoundBackend> backend;

    std::mutex mutex;
    std::condition_variable wake;  // for the sound thread: a bell or the stop
    std::condition_variable ended; // for stop(): the sound thread is done

    // Guarded by mutex, as is everything below.
    Unplayed unplayed; // cleared when the owner stops
    std::uint64_t lastNumber = 0;
    std::uint64_t current = 0; // the bell under way, 0 when none
    bool taken = false;        // the sound thread has begun with current
    bool playing = false;      // current's play request is under way
    bool abandoned = false;    // the owner has rung another bell for current
    bool connected = false;    // the backend is open; changed by the sound thread alone
    std::optional<Clock::time_point> retryAt;
    bool stopping = false;
    bool finished = false;
};

SoundBell::SoundBell(std::unique_ptr<SoundBackend> backend, Unplayed unplayed)
    : m_Shared(std::make_shared<Shared>(std::move(backend)))
{
    m_Shared->unplayed = std::move(unplayed);
}

SoundBell::~SoundBell()
{
    stop();
}

bool SoundBell::stop(std::chrono::milliseconds wait)
{
    if (m_Stopped)
        return *m_Stopped;
    Shared& s = *m_Shared;
    std::unique_lock lock(s.mutex);
    s.stopping = true;
    s.unplayed = nullptr;
    s.wake.notify_all();
    bool ended = true;
    if (m_Thread.joinable()) {
        ended = s.ended.wait_for(lock, wait, [&s] { return s.finished; });
        lock.unlock();
        // A thread stuck on a hung server keeps its own reference to the shared
        // state and the backend.
        if (ended) {
            m_Thread.join();
        } else {
            m_Thread.detach();
            g_threadLeftBehind = true;
        }
    }
    m_Stopped = ended;
    return ended;
}

bool SoundBell::threadLeftBehind()
{
    return g_threadLeftBehind;
}

std::optional<SoundBell::Handed> SoundBell::ring()
{
    Shared& s = *m_Shared;
    std::unique_lock lock(s.mutex);
    if (s.stopping || s.current != 0)
        return std::nullopt;
    if (s.retryAt && Clock::now() < *s.retryAt)
        return std::nullopt;
    if (!m_Thread.joinable()) {
        try {
            m_Thread = startWithTerminationSignalsBlocked(&SoundBell::run, m_Shared);
        } catch (const std::system_error&) {
            return std::nullopt;
        }
    }
    s.current = ++s.lastNumber;
    s.taken = false;
    s.playing = false;
    s.abandoned = false;
    // The sound thread is waiting for this bell, so the connection stays as it is
    // until the bell is taken.
    const Handed handed{s.current, !s.connected};
    // Woken after the unlock, the sound thread finds the mutex free rather than
    // waking only to wait for it.
    lock.unlock();
    s.wake.notify_one();
    return handed;
}

bool SoundBell::abandon(std::uint64_t number)
{
    Shared& s = *m_Shared;
    const std::lock_guard lock(s.mutex);
    if (number == 0 || s.current != number || s.abandoned || s.playing)
        return false;
    s.abandoned = true;
    return true;
}

void SoundBell::run(const std::shared_ptr<Shared>& shared)
{
    Shared& s = *shared;
    SoundBackend& backend = *s.backend;
    std::unique_lock lock(s.mutex);
    // Ends the bell under way; a failure is reported unless the bell was taken back.
    const auto finish = [&s](bool failed) {
        if (failed) {
            s.retryAt = Clock::now() + kRetryPause;
            // Called under the lock, so the owner cannot go meanwhile; it only posts.
            if (!s.abandoned && s.unplayed)
                s.unplayed();
        } else {
            s.retryAt.reset();
        }
        s.current = 0;
        s.playing = false;
    };
    for (;;) {
        s.wake.wait(lock, [&s] { return s.stopping || (s.current != 0 && !s.taken); });
        if (s.stopping)
            break;
        s.taken = true;
        if (!s.connected) {
            lock.unlock();
            const bool opened = backend.open();
            lock.lock();
            s.connected = opened;
            if (!opened) {
                finish(true);
                continue;
            }
        }
        // Taken back at the deadline while connecting: its place was rung already.
        if (s.abandoned || s.stopping) {
            finish(false);
            continue;
        }
        s.playing = true;
        lock.unlock();
        const bool played = backend.play();
        // Dropped, so the next bell starts afresh (the server may have been
        // restarted meanwhile).
        if (!played)
            backend.close();
        lock.lock();
        if (!played)
            s.connected = false;
        finish(!played);
    }
    if (s.connected) {
        lock.unlock();
        backend.close();
        lock.lock();
        s.connected = false;
    }
    s.finished = true;
    s.ended.notify_all();
}

} // namespace maruclock
