#pragma once

#include "startup/ClockCommand.h"

#include <QDBusContext>
#include <QObject>

#include <functional>

namespace maruclock {

// The object at /io/github/maruclock/Maruclock on the session bus; its scriptable
// slots are the interface's methods, so gdbus and qdbus can call them directly
// (the README shows how).
// A refused command answers with the error io.github.maruclock.Maruclock.Error.Refused.
class BusCommandObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.maruclock.Maruclock")

public:
    using Handler = std::function<CommandReply(const ClockCommand&)>;

    explicit BusCommandObject(Handler handler, QObject* parent = nullptr);

public slots:
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE void StartCountdown(int minutes);
    Q_SCRIPTABLE void StopCountdown();
    Q_SCRIPTABLE void OpenSettings();
    Q_SCRIPTABLE void Quit();

private:
    void handle(const ClockCommand& command);

    Handler m_Handler;
};

} // namespace maruclock
