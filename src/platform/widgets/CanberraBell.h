#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace maruclock {

// Plays the sound theme's "bell" event through libcanberra, that is through the
// desktop's sound server, on a thread of its own. Every request to the server is a
// round trip, and a stopped or hung server never answers it (libcanberra then waits
// without end), so nothing here ever waits for the server on the caller's thread.
//
// A bell is either handed on to the sound thread (ring() returns its number) or
// refused, and then the caller rings some other bell itself. ring() refuses while
//   - the last attempt found no sound server or driver and the retry pause since
//     then has not passed, or
//   - the bell before is still waiting for the server.
// A bell that was handed on and then fails is reported through `unplayed`, called on
// the sound thread, unless the caller has taken it back with abandon() meanwhile and
// rung another bell for it.
//
// ring() and abandon() are for one thread, the owner's.
class CanberraBell {
public:
    using Unplayed = std::function<void()>;

    // How long after a failure the sound server is left alone.
    static constexpr std::chrono::milliseconds kRetryPause{10'000};
    // How long the destructor waits for the sound thread to end; a thread stuck on a
    // hung server is left behind rather than blocking the program's end.
    static constexpr std::chrono::milliseconds kStopWait{2'000};

    explicit CanberraBell(Unplayed unplayed);
    ~CanberraBell();
    CanberraBell(const CanberraBell&) = delete;
    CanberraBell& operator=(const CanberraBell&) = delete;

    // Hands one bell to the sound thread; its number (never 0), or nothing when refused.
    std::optional<std::uint64_t> ring();
    // Takes back bell `number` if the server has not answered it yet: true then, and
    // its failure is no longer reported. False when it has been played, has failed or
    // has been taken back before.
    bool abandon(std::uint64_t number);

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_Shared;
    std::thread m_Thread; // started with the first bell
};

} // namespace maruclock
