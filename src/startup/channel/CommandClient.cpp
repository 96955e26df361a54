/*
 * Delivers one command from a second start to the running clock and turns the outcome into an exit
 * status. runSecondStart picks the patience, send opens the session bus and polls holderOnBus
 * until the lock's holder owns the expected name, and call then makes one blocking method call to
 * that owner. Failures travel back as a Status, whose message is printed only in runSecondStart.
 */
#include "CommandClient.h"

#include "base/MessageText.h"
#include "startup/InstanceAddress.h"
#include "startup/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <optional>

namespace maruclock {

namespace {

constexpr int kRetryIntervalMs = 50;
// The clock answers at once (it queues what takes longer); this bounds a clock that hangs.
constexpr int kCallTimeoutMs = 5000;

// These names must match CommandServer's scriptable slots letter for letter, since the bus finds
// the method by name. Activate leaves the switch by break and shares the final return, which also
// gives the function a value on every path.
const char* methodName(ClockCommand::Kind kind)
{
    switch (kind) {
    case ClockCommand::Kind::Activate:
        break;
    case ClockCommand::Kind::Countdown:
        return "StartCountdown";
    case ClockCommand::Kind::Stop:
        return "StopCountdown";
    case ClockCommand::Kind::Settings:
        return "OpenSettings";
    case ClockCommand::Kind::Quit:
        return "Quit";
    }
    return "Activate";
}

// The unique name of the lock holder's connection while it owns service; nothing
// while the name is not (yet) the holder's.
std::optional<QString> holderOnBus(QDBusConnection& bus, const QString& service, std::optional<long> holder)
{
    if (!holder)
        return std::nullopt;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(service);
    if (!owner.isValid() || owner.value().isEmpty())
        return std::nullopt;
    // Asked of the unique name and not of the service, so a change of owner between the two
    // queries cannot pair one connection's name with another's process id.
    const QDBusReply<uint> pid = bus.interface()->servicePid(owner.value());
    if (!pid.isValid() || static_cast<long>(pid.value()) != *holder)
        return std::nullopt;
    return owner.value();
}

Status call(QDBusConnection& bus, const QString& owner, const ClockCommand& command)
{
    // To the unique name, so the call reaches the process just checked.
    QDBusMessage call = QDBusMessage::createMethodCall(owner, QString::fromLatin1(kCommandObjectPath),
        QString::fromLatin1(kCommandInterface), QString::fromLatin1(methodName(command.kind)));
    // Sent as an int because StartCountdown takes one: Qt D-Bus matches a slot by its argument
    // types, and a narrower integer would have another signature.
    if (command.kind == ClockCommand::Kind::Countdown)
        call << static_cast<int>(command.minutes);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // Only a method return counts as taken. An error reply, or a call that could not be made, goes
    // on to be told apart by its error name.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    const QString error = reply.errorName();
    const std::string said = messageText(reply.errorMessage().toStdString());
    if (error == QString::fromLatin1(kRefusedError))
        return Failure{"the running clock did not take the command: " + said};
    if (error == QDBusError::errorString(QDBusError::NoReply) || error == QDBusError::errorString(QDBusError::Timeout))
        return Failure{"the running clock did not answer within 5 s (it may be stopped or busy); "
                       "it may still carry the command out when it goes on"};
    return Failure{"the running clock could not be reached on the session bus: " + said};
}

// Looks for the lock holder's name for patienceMs (0: once), then calls it.
Status send(const QString& service, const SingleInstance& instance, const ClockCommand& command, int patienceMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return Failure{"no clock could be reached: no session bus ("
            + messageText(bus.lastError().message().toStdString()) + ")"};
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (const auto owner = holderOnBus(bus, service, instance.holderProcessId()))
            return call(bus, *owner, command);
        // Gives up when the next look would fall past the limit. With patienceMs 0 the test is
        // already true in the first round (0 + 50 > 0), so there is one look and no sleep; with
        // 5000 the loop goes on while at most 4950 ms have passed.
        if (timer.elapsed() + kRetryIntervalMs > patienceMs)
            return Failure{"no clock could be reached: the running clock has no name on this session bus ("
                + messageText(service.toStdString()) + ")"};
        QThread::msleep(kRetryIntervalMs);
    }
}

} // namespace

int runSecondStart(int& argc, char** argv, const std::string& executableName, const SingleInstance& instance,
    const ClockCommand& command)
{
    const QCoreApplication app(argc, argv);
    const bool plainStart = command.kind == ClockCommand::Kind::Activate;
    constexpr int kPatienceMs = 5000;
    const Status sent = send(QString::fromStdString(busServiceName(executableName)), instance, command,
        plainStart ? 0 : kPatienceMs);
    // For a plain start the failure text is dropped here unprinted.
    if (plainStart || sent)
        return 0;
    std::fprintf(stderr, "%s: %s\n", messageText(executableName).c_str(), sent.message().c_str());
    return 1;
}

} // namespace maruclock
