#include "UnixSignals.h"

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace maruclock {

namespace {

enum Stage : int {
    Starting, // a signal ends the program at once
    Running,  // the first signal goes to the GUI thread
    Ending,   // signals are ignored
};

std::atomic<int> g_stage{Starting};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may use only lock-free atomics");

// The pipe's write end; written by the handler, so it is never closed (a handler
// running on another thread must not write into a descriptor reused meanwhile).
std::atomic<int> g_pipeWrite{-1};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onTerminationSignal(int)
{
    // The interrupted code may be about to read errno; write() must not change it.
    const int savedErrno = errno;
    int stage = g_stage.load();
    if (stage == Starting)
        ::_exit(0);
    if (stage == Running && g_stage.compare_exchange_strong(stage, Ending)) {
        const char byte = 1;
        [[maybe_unused]] const auto ignored = ::write(g_pipeWrite.load(), &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void installTerminationHandling()
{
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // One handler at a time per thread; SA_RESTART, so that no call the program
    // makes fails with EINTR because of a signal it then ignores.
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void endOfProgram()
{
    g_stage.store(Ending);
}

UnixSignals::UnixSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_OnSignal(std::move(onSignal))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // signals go on ending the program at once
    g_pipeWrite.store(ends[1]);
    m_Notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        while (::read(static_cast<int>(m_Notifier->socket()), buffer, sizeof buffer) > 0) {
        }
        m_OnSignal();
    });
    // Once the event loop runs, a signal can be handled in order.
    QTimer::singleShot(0, this, [] {
        int stage = Starting;
        g_stage.compare_exchange_strong(stage, Running);
    });
}

UnixSignals::~UnixSignals()
{
    endOfProgram();
    const int readEnd = m_Notifier != nullptr ? static_cast<int>(m_Notifier->socket()) : -1;
    delete m_Notifier;
    if (readEnd >= 0)
        ::close(readEnd);
}

} // namespace maruclock
