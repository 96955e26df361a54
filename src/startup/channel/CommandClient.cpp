#include "CommandClient.h"

#include "startup/InstanceAddress.h"
#include "startup/LocalSocket.h"
#include "startup/PeerCredentials.h"
#include "startup/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace maruclock {

namespace {

constexpr int kRetryIntervalMs = 50;
// The clock answers at once (it queues what takes longer); this bounds a clock that hangs.
constexpr int kCallTimeoutMs = 5000;
const QString kRefusedError = QStringLiteral("io.github.maruclock.Maruclock.Error.Refused");

// Nothing when the channel is not (yet) there or not the lock holder's.
std::optional<SendResult> sendOnSessionBus(
    QDBusConnection& bus, const QString& service, std::optional<long> holder, const ClockCommand& command)
{
    if (!bus.isConnected() || bus.interface() == nullptr)
        return std::nullopt;
    // The unique name of the owner, so the call reaches the process just checked.
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(service);
    if (!owner.isValid() || owner.value().isEmpty())
        return std::nullopt;
    const QDBusReply<uint> pid = bus.interface()->servicePid(owner.value());
    if (holder && (!pid.isValid() || static_cast<long>(pid.value()) != *holder))
        return std::nullopt;

    QDBusMessage call = QDBusMessage::createMethodCall(owner.value(), QString::fromLatin1(kCommandObjectPath),
        QString::fromLatin1(kCommandInterface), QString::fromLatin1(methodName(command.kind)));
    if (command.kind == ClockCommand::Kind::Countdown)
        call << static_cast<int>(command.minutes);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return SendResult{SendResult::Outcome::Delivered, {}};
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == kRefusedError)
        return SendResult{SendResult::Outcome::Refused, reply.errorMessage().toStdString()};
    return std::nullopt;
}

std::optional<SendResult> sendOnSocket(const std::string& path, std::optional<long> holder, const ClockCommand& command)
{
    const int fd = connectToLocalSocket(path, kCallTimeoutMs);
    if (fd < 0)
        return std::nullopt;
    // Only the lock holder of this user is told anything.
    const auto peer = peerCredentials(fd);
    std::optional<std::string> line;
    if (peer && peer->uid == ::getuid() && (!holder || peer->pid == *holder))
        line = exchangeLine(fd, encodeRequest(command), 1024);
    ::close(fd);
    const auto reply = line ? decodeReply(*line) : std::nullopt;
    if (!reply)
        return std::nullopt;
    return reply->accepted ? SendResult{SendResult::Outcome::Delivered, {}}
                           : SendResult{SendResult::Outcome::Refused, reply->reason};
}

} // namespace

SendResult sendToRunningClock(const std::string& executableName, const char* runtimeDirectory,
    const SingleInstance& instance, const ClockCommand& command, int patienceMs)
{
    const QString service = QString::fromStdString(busServiceName(executableName));
    const std::string socketPath = commandSocketPath(executableName, runtimeDirectory);
    // A connection of its own, closed before the application object goes: the
    // shared session connection would be torn down by static destructors after
    // Qt's type registry, which it still uses then.
    const QString connectionName = QStringLiteral("maruclock-second-start");
    SendResult result;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const std::optional<long> holder = instance.holderProcessId();
            if (auto sent = sendOnSessionBus(bus, service, holder, command)) {
                result = *sent;
                break;
            }
            if (auto sent = sendOnSocket(socketPath, holder, command)) {
                result = *sent;
                break;
            }
            if (timer.elapsed() + kRetryIntervalMs > patienceMs)
                break;
            QThread::msleep(kRetryIntervalMs);
        }
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return result;
}

int runSecondStart(int& argc, char** argv, const std::string& executableName, const SingleInstance& instance,
    const ClockCommand& command)
{
    const QCoreApplication app(argc, argv);
    const bool plainStart = command.kind == ClockCommand::Kind::Activate;
    constexpr int kPatienceMs = 5000;
    const SendResult result
        = sendToRunningClock(executableName, std::getenv("XDG_RUNTIME_DIR"), instance, command, plainStart ? 0 : kPatienceMs);
    if (plainStart)
        return 0;
    switch (result.outcome) {
    case SendResult::Outcome::Delivered:
        return 0;
    case SendResult::Outcome::Refused:
        std::fprintf(stderr, "%s: the running clock did not take the command: %s\n", executableName.c_str(),
            result.reason.c_str());
        return 1;
    case SendResult::Outcome::NoAnswer:
        break;
    }
    std::fprintf(stderr, "%s: a clock is running but did not answer on the session bus or its socket\n",
        executableName.c_str());
    return 1;
}

} // namespace maruclock
