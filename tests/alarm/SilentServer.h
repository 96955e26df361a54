#pragma once

#include <QTemporaryDir>

#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace maruclock::test {

// A sound server that takes connections and never answers: a stopped or hung
// daemon. The kernel completes the connections from the listen backlog.
class SilentServer {
public:
    SilentServer()
    {
        m_Path = m_Dir.filePath(QStringLiteral("native")).toStdString();
        m_Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        m_Path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_Listening = m_Socket >= 0 && ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_Socket, 16) == 0;
    }
    ~SilentServer()
    {
        if (m_Socket >= 0)
            ::close(m_Socket);
    }
    bool listening() const { return m_Listening; }
    std::string address() const { return "unix:" + m_Path; }

private:
    QTemporaryDir m_Dir;
    std::string m_Path;
    int m_Socket = -1;
    bool m_Listening = false;
};

} // namespace maruclock::test
