#include "CanberraBell.h"

#include <canberra.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>

namespace maruclock {

namespace {

using Clock = std::chrono::steady_clock;

// The event of the freedesktop sound theme (stereo/bell.oga in the default theme).
constexpr const char* kEventId = "bell";
constexpr const char* kEventDescription = "Bell";
constexpr const char* kApplication = "maruclock";

// Opens the context on first use. False when there is no sound server or driver, or
// the server refused the bell; the context is then dropped, so the next attempt
// starts afresh (the server may have been restarted meanwhile).
bool playBell(ca_context*& context)
{
    if (context == nullptr) {
        ca_context* created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS)
            return false;
        if (ca_context_change_props(created, CA_PROP_APPLICATION_NAME, kApplication, CA_PROP_APPLICATION_ID,
                kApplication, nullptr)
                != CA_SUCCESS
            || ca_context_open(created) != CA_SUCCESS) {
            ca_context_destroy(created);
            return false;
        }
        context = created;
    }
    // Returns once the server has taken the sound; the playing itself goes on there.
    if (ca_context_play(context, 0, CA_PROP_EVENT_ID, kEventId, CA_PROP_EVENT_DESCRIPTION, kEventDescription, nullptr)
        == CA_SUCCESS)
        return true;
    ca_context_destroy(context);
    context = nullptr;
    return false;
}

} // namespace

struct CanberraBell::Shared {
    std::mutex mutex;
    std::condition_variable wake;  // for the sound thread: a bell or the stop
    std::condition_variable ended; // for the destructor: the sound thread is done

    // Guarded by mutex, as is everything below.
    Unplayed unplayed; // cleared when the owner goes
    std::uint64_t lastNumber = 0;
    std::uint64_t current = 0; // the bell under way, 0 when none
    bool taken = false;        // the sound thread has begun with current
    bool abandoned = false;    // the owner has rung another bell for current
    std::optional<Clock::time_point> retryAt;
    bool stopping = false;
    bool finished = false;
};

CanberraBell::CanberraBell(Unplayed unplayed) : m_Shared(std::make_shared<Shared>())
{
    m_Shared->unplayed = std::move(unplayed);
}

CanberraBell::~CanberraBell()
{
    Shared& s = *m_Shared;
    std::unique_lock lock(s.mutex);
    s.stopping = true;
    s.unplayed = nullptr;
    s.wake.notify_all();
    if (!m_Thread.joinable())
        return;
    const bool ended = s.ended.wait_for(lock, kStopWait, [&s] { return s.finished; });
    lock.unlock();
    // A thread stuck on a hung server keeps its own reference to the shared state.
    if (ended)
        m_Thread.join();
    else
        m_Thread.detach();
}

std::optional<std::uint64_t> CanberraBell::ring()
{
    Shared& s = *m_Shared;
    const std::lock_guard lock(s.mutex);
    if (s.retryAt && Clock::now() < *s.retryAt)
        return std::nullopt;
    if (s.current != 0)
        return std::nullopt;
    if (!m_Thread.joinable()) {
        try {
            m_Thread = std::thread(&CanberraBell::run, m_Shared);
        } catch (const std::system_error&) {
            return std::nullopt;
        }
    }
    s.current = ++s.lastNumber;
    s.taken = false;
    s.abandoned = false;
    s.wake.notify_one();
    return s.current;
}

bool CanberraBell::abandon(std::uint64_t number)
{
    Shared& s = *m_Shared;
    const std::lock_guard lock(s.mutex);
    if (number == 0 || s.current != number || s.abandoned)
        return false;
    s.abandoned = true;
    return true;
}

void CanberraBell::run(const std::shared_ptr<Shared>& shared)
{
    // Signals belong to the GUI thread; the sound server's threads, started from
    // here, inherit this mask.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    Shared& s = *shared;
    ca_context* context = nullptr;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&s] { return s.stopping || (s.current != 0 && !s.taken); });
        if (s.stopping)
            break;
        s.taken = true;
        lock.unlock();
        const bool played = playBell(context);
        lock.lock();
        if (played) {
            s.retryAt.reset();
        } else {
            s.retryAt = Clock::now() + kRetryPause;
            // Called under the lock, so the owner cannot go meanwhile; it only posts.
            if (!s.abandoned && s.unplayed)
                s.unplayed();
        }
        s.current = 0;
    }
    lock.unlock();
    if (context != nullptr)
        ca_context_destroy(context);
    lock.lock();
    s.finished = true;
    s.ended.notify_all();
}

} // namespace maruclock
