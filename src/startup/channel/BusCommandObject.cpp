/*
 * Turns method calls from the bus into ClockCommand values and passes them to one handler, whose
 * reply decides whether the caller gets an error. The methods share handle() for this; only
 * StartCountdown has an argument to check first.
 */
#include "BusCommandObject.h"

#include <QDBusError>
#include <QDBusMessage>

namespace maruclock {

BusCommandObject::BusCommandObject(Handler handler, QObject* parent) : QObject(parent), m_Handler(std::move(handler))
{
}

void BusCommandObject::Activate()
{
    handle({ClockCommand::Kind::Activate, 0});
}

void BusCommandObject::StartCountdown(int minutes)
{
    // Checked while still an int: the cast below would turn 65537 into 1.
    if (minutes < ClockCommand::kMinMinutes || minutes > ClockCommand::kMaxMinutes) {
        sendErrorReply(QDBusError::InvalidArgs,
            QStringLiteral("a countdown is 1 to 32767 minutes long, not %1").arg(minutes));
        // sendErrorReply only sends the answer, so without this return the countdown would still
        // be handled.
        return;
    }
    handle({ClockCommand::Kind::Countdown, static_cast<std::int16_t>(minutes)});
}

void BusCommandObject::StopCountdown()
{
    handle({ClockCommand::Kind::Stop, 0});
}

void BusCommandObject::OpenSettings()
{
    handle({ClockCommand::Kind::Settings, 0});
}

void BusCommandObject::Quit()
{
    handle({ClockCommand::Kind::Quit, 0});
}

void BusCommandObject::handle(const ClockCommand& command)
{
    const CommandReply reply = m_Handler(command);
    // An accepted command needs nothing here, as Qt answers a void method with an empty reply.
    if (!reply.accepted)
        sendErrorReply(QStringLiteral("io.github.maruclock.Maruclock.Error.Refused"), QString::fromStdString(reply.reason));
}

} // namespace maruclock
