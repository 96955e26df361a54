#pragma once

#include "SoundBackend.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace maruclock {

// Rings a bell through a sound backend on a thread of its own, so that a sound
// server that never answers blocks that thread and nothing else.
//
// A bell is either handed on to the sound thread (ring() returns its number) or
// refused, and then the caller rings some other bell itself. ring() refuses while
//   - the last attempt found no sound server or driver, or the server refused the
//     sound, and the retry pause since then has not passed, or
//   - the bell before is still under way (a hung server).
// A bell handed on goes through two steps on the sound thread: connecting (open(),
// only when not connected yet; where a hung server blocks) and playing (play()).
// ring() tells whether the bell connects first: a bell that finds the connection
// made goes straight to its play request.
// The owner may take a bell back with abandon() until its play request has begun,
// to ring another bell for it; a bell taken back while connecting is never played
// afterwards, so one beep never sounds twice. Once its play request is under way a
// bell cannot be taken back: it may still sound. A bell handed on that then fails
// (no server, or the server refused it) is reported through `unplayed`, called on
// the sound thread, unless it was taken back.
//
// The sound thread blocks the termination signals (SIGTERM, SIGINT, SIGHUP), which
// the GUI thread handles, and no others: a crash on it is reported as a crash. The
// sound library's own threads, started from it, inherit that.
//
// ring(), abandon() and stop() are for one thread, the owner's.
class SoundBell {
public:
    using Unplayed = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    // How long after a failure the sound server is left alone.
    static constexpr std::chrono::milliseconds kRetryPause{10'000};
    // How long stop() waits for the sound thread to end.
    static constexpr std::chrono::milliseconds kStopWait{2'000};

    SoundBell(std::unique_ptr<SoundBackend> backend, Unplayed unplayed);
    // Stops the sound thread, as stop() does.
    ~SoundBell();
    SoundBell(const SoundBell&) = delete;
    SoundBell& operator=(const SoundBell&) = delete;

    struct Handed {
        std::uint64_t number; // never 0
        bool connects;        // it opens the connection before its play request
    };
    // Hands one bell to the sound thread; nothing when refused.
    std::optional<Handed> ring();
    // Takes back bell `number` if its play request has not begun: true then, and it
    // is neither played nor reported afterwards. False when it is being played, has
    // been played, has failed or has been taken back before.
    bool abandon(std::uint64_t number);

    // Ends the sound thread, waiting up to `wait` for it. True when no sound thread
    // is left; false when it is stuck in the backend (a hung server) and was left
    // behind. No bells after this.
    bool stop(std::chrono::milliseconds wait = kStopWait);

    // True once any bell's sound thread was left behind stuck: it is still inside
    // the sound library then, which the static destructors after main() could tear
    // down under it, so the program ends without them (std::_Exit).
    static bool threadLeftBehind();

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_Shared;
    std::thread m_Thread; // started with the first bell
    std::optional<bool> m_Stopped; // stop()'s answer, once given
};

} // namespace maruclock
