#include "ClockCommands.h"

#include "clock/widgets/ClockWidget.h"

#include <QPointer>
#include <QTimer>

namespace maruclock {

namespace {

constexpr const char* kAlarmOpen = "the alarm is open; confirm it with OK first";

bool waitsForTheAlarm(const ClockCommand& command)
{
    return command.kind == ClockCommand::Kind::Countdown || command.kind == ClockCommand::Kind::Stop
        || command.kind == ClockCommand::Kind::Settings;
}

} // namespace

CommandReply acceptClockCommand(ClockWidget& clock, const ClockCommand& command)
{
    if (waitsForTheAlarm(command) && clock.controller().alarmOpen())
        return CommandReply::refused(kAlarmOpen);
    QTimer::singleShot(0, &clock, [clock = QPointer<ClockWidget>(&clock), command] {
        if (clock != nullptr)
            performClockCommand(*clock, command);
    });
    return {};
}

void performClockCommand(ClockWidget& clock, const ClockCommand& command)
{
    // The alarm may have come up between the reply and now.
    if (waitsForTheAlarm(command) && clock.controller().alarmOpen())
        return;
    switch (command.kind) {
    case ClockCommand::Kind::Activate:
        clock.bringToFront();
        break;
    case ClockCommand::Kind::Countdown:
        clock.startCountdown(command.minutes);
        break;
    case ClockCommand::Kind::Stop:
        clock.stopCountdown();
        break;
    case ClockCommand::Kind::Settings:
        if (clock.controller().settingsOpen())
            clock.bringToFront();
        else
            clock.openSettings();
        break;
    case ClockCommand::Kind::Quit:
        clock.close();
        break;
    }
}

} // namespace maruclock
