#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace maruclock {

// The termination signals (SIGTERM, SIGINT, SIGHUP) through the whole life of the
// program, in three stages:
//
// - From installTerminationHandling(), the first thing the start does, until the
//   event loop runs, a signal ends the program at once with status 0. Nothing is
//   loaded or changed yet, so nothing is lost, and a start that waits (for an X
//   server that never answers, say) cannot outlast it.
// - While the loop runs, the first signal becomes a call on the GUI thread (see
//   UnixSignals), through a pipe that the handler writes one byte into (the only
//   thing a handler may safely do).
// - From that first signal on, or once the program has begun to end otherwise
//   (endOfProgram()), further signals are ignored, so the unload and its save
//   finish and the status stays 0.
//
// A signal that was ignored when the program started (nohup) stays ignored.
void installTerminationHandling();

// The program has begun to end: from now on termination signals are ignored.
void endOfProgram();

// Delivers the first termination signal to onSignal on the GUI thread once the
// event loop runs. One instance per process, made after installTerminationHandling().
class UnixSignals : public QObject {
public:
    UnixSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    // The program ends with it: signals stay ignored from here on.
    ~UnixSignals() override;

private:
    std::function<void()> m_OnSignal;
    QSocketNotifier* m_Notifier = nullptr;
};

} // namespace maruclock
