#include "CommandServer.h"

#include "BusCommandObject.h"
#include "startup/InstanceAddress.h"
#include "startup/LocalSocket.h"
#include "startup/PeerCredentials.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace maruclock {

namespace {

// A request is one short line; a peer that sends more, or nothing for this long, is
// dropped.
constexpr std::size_t kMaxRequestBytes = 256;
constexpr int kRequestTimeoutMs = 5000;

} // namespace

CommandServer::CommandServer(
    const std::string& executableName, const char* runtimeDirectory, Handler handler, QObject* parent)
    : QObject(parent), m_Handler(std::move(handler))
{
    if (listenOnSessionBus(executableName))
        m_Channel = Channel::SessionBus;
    else if (listenOnSocket(executableName, runtimeDirectory))
        m_Channel = Channel::LocalSocket;
}

CommandServer::~CommandServer()
{
    if (m_Channel == Channel::SessionBus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(m_ServiceName);
        bus.unregisterObject(QString::fromLatin1(kCommandObjectPath));
    }
    for (auto& [fd, connection] : m_Connections) {
        delete connection.notifier;
        ::close(fd);
    }
    delete m_Listener;
    if (m_Socket >= 0)
        removeLocalSocket(m_Socket, m_SocketPath);
}

bool CommandServer::listenOnSessionBus(const std::string& executableName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    m_BusObject = new BusCommandObject(m_Handler, this);
    if (!bus.registerObject(QString::fromLatin1(kCommandObjectPath), m_BusObject, QDBusConnection::ExportScriptableSlots)) {
        delete m_BusObject;
        m_BusObject = nullptr;
        return false;
    }
    // Another clock of the same name on this bus (one with another runtime
    // directory) keeps its name; this one then listens on its socket.
    m_ServiceName = QString::fromStdString(busServiceName(executableName));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_ServiceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(QString::fromLatin1(kCommandObjectPath));
    delete m_BusObject;
    m_BusObject = nullptr;
    return false;
}

bool CommandServer::listenOnSocket(const std::string& executableName, const char* runtimeDirectory)
{
    m_SocketPath = commandSocketPath(executableName, runtimeDirectory);
    // Replaces a socket file left by a run that was killed: the lock says no clock owns it.
    m_Socket = listenOnLocalSocket(m_SocketPath);
    if (m_Socket < 0)
        return false;
    m_Listener = new QSocketNotifier(m_Socket, QSocketNotifier::Read, this);
    connect(m_Listener, &QSocketNotifier::activated, this, &CommandServer::acceptConnection);
    return true;
}

void CommandServer::acceptConnection()
{
    for (;;) {
        const int fd = ::accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: none left
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_Connections[fd] = {notifier, {}};
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { answer(fd); });
        QTimer::singleShot(kRequestTimeoutMs, notifier, [this, fd] { drop(fd); });
    }
}

void CommandServer::answer(int fd)
{
    const auto found = m_Connections.find(fd);
    if (found == m_Connections.end())
        return;
    std::string& received = found->second.received;
    char buffer[kMaxRequestBytes + 1];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        drop(fd);
        return;
    }
    received.append(buffer, static_cast<std::size_t>(got));
    const auto newline = received.find('\n');
    if (newline == std::string::npos) {
        if (received.size() > kMaxRequestBytes)
            drop(fd);
        return;
    }
    const auto command = decodeRequest(std::string_view(received).substr(0, newline));
    const CommandReply reply = command ? m_Handler(*command) : CommandReply::refused("the command was not understood");
    // A short line into an empty socket buffer: sent whole at once.
    const std::string text = encodeReply(reply);
    [[maybe_unused]] const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    drop(fd);
}

void CommandServer::drop(int fd)
{
    const auto found = m_Connections.find(fd);
    if (found == m_Connections.end())
        return;
    // Called from the notifier's own signal: it goes later, but watches nothing from now.
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    m_Connections.erase(found);
    ::close(fd);
}

} // namespace maruclock
