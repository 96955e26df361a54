/*
 * Splits a command into an immediate answer and a later action. accept decides whether it is taken
 * and queues perform on the event loop, while m_ActivationWaiting and m_Waiting track what is
 * queued but not yet begun. perform can also be called directly, and then bypasses both.
 */
#include "ClockCommands.h"

#include "clock/widgets/ClockWidget.h"

#include <QMetaObject>

namespace maruclock {

namespace {

bool waitsForTheAlarm(const ClockCommand& command)
{
    return command.kind == ClockCommand::Kind::Countdown || command.kind == ClockCommand::Kind::Stop
        || command.kind == ClockCommand::Kind::Settings;
}

} // namespace

ClockCommands::ClockCommands(ClockWidget& clock) : m_Clock(clock)
{
}

Status ClockCommands::accept(const ClockCommand& command)
{
    if (waitsForTheAlarm(command) && m_Clock.controller().alarmOpen())
        return Failure{"the alarm is open; confirm it with OK first"};
    // Activations stay out of m_Waiting, so a full queue never refuses one; a repeat while one is
    // queued is answered as taken and adds nothing.
    if (command.kind == ClockCommand::Kind::Activate) {
        if (!m_ActivationWaiting) {
            m_ActivationWaiting = true;
            QMetaObject::invokeMethod(this, [this, command] {
                m_ActivationWaiting = false;
                perform(command);
            }, Qt::QueuedConnection);
        }
        return {};
    }
    if (m_Waiting >= kMaxWaiting)
        return Failure{"the clock is busy with earlier commands; try again"};
    ++m_Waiting;
    QMetaObject::invokeMethod(this, [this, command] {
        // Given back before perform, which may not return until the settings dialog closes;
        // otherwise that command would hold one of the 16 places all the while. The activation
        // flag is cleared first for the same reason, so a later activation can still be queued.
        --m_Waiting;
        perform(command);
    }, Qt::QueuedConnection);
    return {};
}

void ClockCommands::perform(const ClockCommand& command)
{
    // The alarm may have come up between the reply and now.
    if (waitsForTheAlarm(command) && m_Clock.controller().alarmOpen())
        return;
    switch (command.kind) {
    case ClockCommand::Kind::Activate:
        m_Clock.bringToFront();
        break;
    case ClockCommand::Kind::Countdown:
        m_Clock.startCountdown(command.minutes);
        break;
    case ClockCommand::Kind::Stop:
        m_Clock.stopCountdown();
        break;
    case ClockCommand::Kind::Settings:
        if (m_Clock.controller().settingsOpen())
            m_Clock.bringToFront();
        else
            m_Clock.openSettings();
        break;
    case ClockCommand::Kind::Quit:
        m_Clock.close();
        break;
    }
}

} // namespace maruclock
