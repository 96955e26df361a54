#include "CommandServer.h"

#include "BusCommandObject.h"
#include "startup/InstanceAddress.h"
#include "startup/PeerCredentials.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace maruclock {

namespace {

// A request is one short line; a peer that sends more, or nothing for this long, is
// dropped.
constexpr qint64 kMaxRequestBytes = 256;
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
    if (m_Socket != nullptr)
        m_Socket->close(); // removes the socket file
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
    const QString path = QString::fromStdString(commandSocketPath(executableName, runtimeDirectory));
    if (path.isEmpty())
        return false;
    m_Socket = new QLocalServer(this);
    m_Socket->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a run that was killed; the lock says no clock owns it.
    QLocalServer::removeServer(path);
    if (!m_Socket->listen(path)) {
        delete m_Socket;
        m_Socket = nullptr;
        return false;
    }
    connect(m_Socket, &QLocalServer::newConnection, this, &CommandServer::acceptConnection);
    return true;
}

void CommandServer::acceptConnection()
{
    while (QLocalSocket* socket = m_Socket->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        answer(socket);
    }
}

void CommandServer::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(kMaxRequestBytes + 1);
    if (line.endsWith('\n'))
        line.chop(1);
    const auto command = decodeRequest(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    const CommandReply reply = command ? m_Handler(*command) : CommandReply::refused("the command was not understood");
    socket->write(QByteArray::fromStdString(encodeReply(reply)));
    socket->disconnectFromServer(); // after the reply is written
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
}

} // namespace maruclock
