#pragma once

#include "base/Result.h"
#include "startup/ClockCommand.h"

#include <QObject>

namespace maruclock {

class ClockWidget;

// The commands for the running clock: from the command channel, and the one given on
// the command line of the first start.
class ClockCommands : public QObject {
public:
    explicit ClockCommands(ClockWidget& clock);

    // Takes a command from the command channel. The reply goes out at once; the
    // command itself runs on a later turn of the clock's event loop, since opening
    // the settings waits for the user. Activations coming faster than the loop turns
    // make one: a flood of them raises the clock once per turn and the face ticks on
    // between. Of the other commands at most kMaxWaiting wait at a time; more are
    // refused until they have run.
    //
    // While the alarm is open only Activate (which brings the alarm to the front)
    // and Quit are taken: a countdown, a stop or the settings are refused until the
    // alarm is confirmed, because its OK ends the countdown mode that any of them
    // would set up. While the settings dialog is open, OpenSettings brings it to the
    // front and a countdown or a stop changes the face behind it; Quit ends the
    // clock in either case, saving the settings as they are (an open settings
    // dialog's changes are dropped, as with Cancel).
    Status accept(const ClockCommand& command);

    // Carries out a command now.
    void perform(const ClockCommand& command);

    static constexpr int kMaxWaiting = 16;

private:
    ClockWidget& m_Clock;
    bool m_ActivationWaiting = false;
    int m_Waiting = 0;
};

} // namespace maruclock
