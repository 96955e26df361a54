#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace maruclock {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread, through a pipe
// that the signal handler writes one byte into (the only thing a handler may
// safely do). One instance per process.
class UnixSignals : public QObject {
public:
    UnixSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~UnixSignals() override;

private:
    std::function<void()> m_OnSignal;
    QSocketNotifier* m_Notifier = nullptr;
};

} // namespace maruclock
