#pragma once

#include "base/Result.h"
#include "startup/ClockCommand.h"

#include <QDBusContext>
#include <QObject>

#include <functional>
#include <string>

namespace maruclock {

// The running clock's end of the command channel: its name on the session bus (see
// InstanceAddress.h) and the object at /io/github/maruclock/Maruclock, whose
// scriptable slots are the interface's methods, so gdbus and qdbus can call them
// directly (the README shows how). Made only by the copy that holds the
// single-instance lock; without a session bus it listens nowhere, and a second
// start then says that it cannot reach the clock.
//
// The handler runs on the GUI thread for each call and answers at once (it queues
// whatever takes longer). A command it refuses answers with the error
// io.github.maruclock.Maruclock.Error.Refused and the handler's message.
class CommandServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.maruclock.Maruclock")

public:
    using Handler = std::function<Status(const ClockCommand&)>;

    CommandServer(const std::string& executableName, Handler handler, QObject* parent = nullptr);
    ~CommandServer() override;

public slots:
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE void StartCountdown(int minutes);
    Q_SCRIPTABLE void StopCountdown();
    Q_SCRIPTABLE void OpenSettings();
    Q_SCRIPTABLE void Quit();

private:
    bool listen();
    void handle(const ClockCommand& command);

    Handler m_Handler;
    QString m_ServiceName;
    bool m_Listening = false;
};

} // namespace maruclock
