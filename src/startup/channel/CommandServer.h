#pragma once

#include "startup/ClockCommand.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>

class QSocketNotifier;

namespace maruclock {

class BusCommandObject;

// The running clock's end of the command channel: its name on the session bus with
// the command object (see InstanceAddress.h), or, where there is no session bus or
// the name is taken, a local socket in the private runtime directory that answers
// only this user's processes. Made only by the copy that holds the single-instance
// lock, which alone may replace a socket left by an earlier run. The handler runs on
// the GUI thread and must answer at once: it queues whatever takes longer.
class CommandServer : public QObject {
public:
    using Handler = std::function<CommandReply(const ClockCommand&)>;

    enum class Channel { None, SessionBus, LocalSocket };

    CommandServer(const std::string& executableName, const char* runtimeDirectory, Handler handler,
        QObject* parent = nullptr);
    ~CommandServer() override;

    Channel channel() const { return m_Channel; }

private:
    bool listenOnSessionBus(const std::string& executableName);
    bool listenOnSocket(const std::string& executableName, const char* runtimeDirectory);
    void acceptConnection();
    void answer(int connection);
    void drop(int connection);

    struct Connection {
        QSocketNotifier* notifier;
        std::string received;
    };

    Handler m_Handler;
    Channel m_Channel = Channel::None;
    BusCommandObject* m_BusObject = nullptr;
    QString m_ServiceName;
    int m_Socket = -1;
    std::string m_SocketPath;
    QSocketNotifier* m_Listener = nullptr;
    std::map<int, Connection> m_Connections;
};

} // namespace maruclock
