/*
 * Ticks in step with the wall clock by arming a one-shot timer anew for each tick. start() calls
 * arm(), which reads the clock, has nextTick() work out the due time and sets the timerfd or the
 * fallback QTimer. That timer's handler calls arm() again and then the tick function. The handlers
 * go on only while m_Active is set, between start() and stop().
 */
#include "WallClockTicker.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace maruclock {

namespace {

using Nanoseconds = WallClockTicker::Nanoseconds;

Nanoseconds wallClockNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::chrono::seconds(now.tv_sec) + Nanoseconds(now.tv_nsec);
}

} // namespace

WallClockTicker::WallClockTicker(Tick tick, Nanoseconds period)
    : m_Tick(std::move(tick)), m_Period(std::max<Nanoseconds>(period, std::chrono::milliseconds(1)))
{
#ifdef __linux__
    m_Fd = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (m_Fd >= 0) {
        m_Notifier = std::make_unique<QSocketNotifier>(m_Fd, QSocketNotifier::Read);
        m_Notifier->setEnabled(false);
        QObject::connect(m_Notifier.get(), &QSocketNotifier::activated, m_Notifier.get(), [this] { onTimerFd(); });
    }
#endif
    m_Fallback.setSingleShot(true);
    m_Fallback.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_Fallback, &QTimer::timeout, &m_Fallback, [this] { onFallbackTimer(); });
}

WallClockTicker::~WallClockTicker()
{
    stop();
    // The notifier goes before the descriptor it watches is closed.
    m_Notifier.reset();
#ifdef __linux__
    if (m_Fd >= 0)
        ::close(m_Fd);
#endif
}

Nanoseconds WallClockTicker::nextTick(Nanoseconds now, Nanoseconds period)
{
    // Floor division, so that times before 1970 work alike.
    std::int64_t periods = now.count() / period.count();
    // Division truncates towards zero: -1.5 s with a period of 1 s gives -1, corrected here to -2,
    // so the tick is due at -1 s plus kLag. A time of 5.3 s needs no correction and gives 6.001 s.
    if (now.count() % period.count() < 0)
        --periods;
    return period * (periods + 1) + kLag;
}

void WallClockTicker::start()
{
    m_Active = true;
    arm();
}

void WallClockTicker::stop()
{
    m_Active = false;
    m_Fallback.stop();
    if (m_Notifier)
        m_Notifier->setEnabled(false);
#ifdef __linux__
    if (m_Fd >= 0) {
        const itimerspec off {};
        ::timerfd_settime(m_Fd, 0, &off, nullptr);
    }
#endif
}

void WallClockTicker::arm()
{
    const Nanoseconds now = wallClockNow();
    const Nanoseconds due = nextTick(now, m_Period);
#ifdef __linux__
    if (m_Fd >= 0) {
        itimerspec expiry {};
        expiry.it_value.tv_sec = static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(due).count());
        expiry.it_value.tv_nsec = static_cast<long>((due - std::chrono::seconds(expiry.it_value.tv_sec)).count());
        int flags = TFD_TIMER_ABSTIME | (m_CancelOnSet ? TFD_TIMER_CANCEL_ON_SET : 0);
        int result = ::timerfd_settime(m_Fd, flags, &expiry, nullptr);
        if (result != 0 && errno == EINVAL && m_CancelOnSet) {
            // A kernel before 3.0: no cancellation on clock changes.
            m_CancelOnSet = false;
            flags = TFD_TIMER_ABSTIME;
            result = ::timerfd_settime(m_Fd, flags, &expiry, nullptr);
        }
        if (result == 0) {
            m_Notifier->setEnabled(true);
            return;
        }
        // Refused for good: the timer below from now on. The notifier may be the
        // caller up the stack, so it goes later.
        m_Notifier->setEnabled(false);
        m_Notifier.release()->deleteLater();
        ::close(m_Fd);
        // Sends each later arm() to the fallback and keeps the destructor from closing the
        // descriptor again.
        m_Fd = -1;
    }
#endif
    // Rounded up so that the timer is not set short of the due time: 700.4 ms left becomes 701.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now);
    m_Fallback.start(static_cast<int>(std::clamp<std::int64_t>(left.count(), 1, 24 * 3600 * 1000)));
}

void WallClockTicker::onTimerFd()
{
#ifdef __linux__
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_Fd, &expirations, sizeof expirations);
    // ECANCELED: the wall clock was set; the timer is disarmed and the face is due.
    if (got < 0 && errno != ECANCELED)
        return; // nothing to read after all (EAGAIN)
#endif
    // An activation that arrives after stop() must not arm the timer again.
    if (!m_Active)
        return;
    // Arming first lets a stop() called by the tick function hold; arming afterwards would switch
    // the timer on again.
    arm();
    m_Tick();
}

void WallClockTicker::onFallbackTimer()
{
    if (!m_Active)
        return;
    arm();
    m_Tick();
}

} // namespace maruclock
