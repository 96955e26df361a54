#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace maruclock {

// Calls its tick function from the event loop just after every whole period of the
// wall clock (CLOCK_REALTIME) begins: once a second, a millisecond into it, by
// default. Each tick arms the next from the wall clock's reading, so a tick that
// came late (a stopped process, a busy machine) is followed by one at the next
// boundary, and nothing runs in between. When the wall clock is set, it ticks at
// once and arms for the new time, so a clock change shows at once rather than up to
// a period later.
//
// On Linux a timerfd on CLOCK_REALTIME, absolute and cancelled when the clock is
// set (TFD_TIMER_CANCEL_ON_SET), watched by a socket notifier; elsewhere, or where
// that is refused, a precise single-shot QTimer armed for the time left to the
// boundary, which follows a clock change only at its next tick.
//
// The next tick is armed before the tick function runs.
class WallClockTicker {
public:
    using Tick = std::function<void()>;
    using Nanoseconds = std::chrono::nanoseconds;

    // A wall-clock tick comes this long after its boundary: late enough that a
    // reading of the clock in the tick shows the new second.
    static constexpr Nanoseconds kLag = std::chrono::milliseconds(1);

    // period: at least a millisecond; whole seconds divide the day evenly.
    explicit WallClockTicker(Tick tick, Nanoseconds period = std::chrono::seconds(1));
    ~WallClockTicker();
    WallClockTicker(const WallClockTicker&) = delete;
    WallClockTicker& operator=(const WallClockTicker&) = delete;

    void start();
    void stop();
    bool active() const { return m_Active; }
    // True when the ticks come from a timerfd, which follows clock changes at once.
    bool followsClockChanges() const { return m_Fd >= 0; }

    // The wall-clock time of the tick that follows the time now (both since 1970):
    // the next whole multiple of period after now, plus kLag.
    static Nanoseconds nextTick(Nanoseconds now, Nanoseconds period);

private:
    void arm();
    void onTimerFd();
    void onFallbackTimer();

    Tick m_Tick;
    Nanoseconds m_Period;
    bool m_Active = false;
    int m_Fd = -1;
    bool m_CancelOnSet = true; // dropped where the kernel refuses the flag
    std::unique_ptr<QSocketNotifier> m_Notifier;
    QTimer m_Fallback;
};

} // namespace maruclock
