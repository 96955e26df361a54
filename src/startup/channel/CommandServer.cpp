/*
 * Publishes the command object and its bus name, and turns incoming method calls into
 * ClockCommands for the handler. The slots pass their command to handle, which leaves success to
 * Qt's automatic empty reply and sends an error only on refusal. m_Listening records whether
 * listen obtained both registrations, so the destructor withdraws only what this object holds.
 */
#include "CommandServer.h"

#include "startup/InstanceAddress.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>

namespace maruclock {

CommandServer::CommandServer(const std::string& executableName, Handler handler, QObject* parent)
    : QObject(parent),
      m_Handler(std::move(handler)),
      m_ServiceName(QString::fromStdString(busServiceName(executableName)))
{
    m_Listening = listen();
}

CommandServer::~CommandServer()
{
    if (!m_Listening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, so that no client can still find it after the object behind it is gone.
    bus.unregisterService(m_ServiceName);
    bus.unregisterObject(QString::fromLatin1(kCommandObjectPath));
}

bool CommandServer::listen()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    const QString path = QString::fromLatin1(kCommandObjectPath);
    // Exported before the name is requested: a client that sees the name may call at once and must
    // find the object there.
    if (!bus.registerObject(path, this, QDBusConnection::ExportScriptableSlots))
        return false;
    // Taken only when free, and kept: a second start checks that the name's owner
    // is the lock's holder, and no later process may take the name over.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_ServiceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // A valid reply can still say that the name is taken, so the value is checked too. On failure
    // the object is withdrawn again, which leaves nothing for the destructor to undo.
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(path);
    return false;
}

void CommandServer::Activate()
{
    handle({ClockCommand::Kind::Activate, 0});
}

void CommandServer::StartCountdown(int minutes)
{
    // Checked on the full int, before the cast to 16 bits below: unchecked, 65537 would arrive as
    // 1.
    if (minutes < ClockCommand::kMinMinutes || minutes > ClockCommand::kMaxMinutes) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("a countdown is %1 to %2 minutes long, not %3")
                                                    .arg(ClockCommand::kMinMinutes)
                                                    .arg(ClockCommand::kMaxMinutes)
                                                    .arg(minutes));
        return;
    }
    handle({ClockCommand::Kind::Countdown, static_cast<std::int16_t>(minutes)});
}

void CommandServer::StopCountdown()
{
    handle({ClockCommand::Kind::Stop, 0});
}

void CommandServer::OpenSettings()
{
    handle({ClockCommand::Kind::Settings, 0});
}

void CommandServer::Quit()
{
    handle({ClockCommand::Kind::Quit, 0});
}

void CommandServer::handle(const ClockCommand& command)
{
    // Has to run inside a slot called over the bus, since sendErrorReply answers the call in
    // progress.
    const Status taken = m_Handler(command);
    if (!taken)
        sendErrorReply(QString::fromLatin1(kRefusedError), QString::fromStdString(taken.message()));
}

} // namespace maruclock
