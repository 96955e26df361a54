#include "Program.h"

#include "clock/widgets/ClockWidget.h"
#include "platform/SystemTimeSource.h"
#include "platform/widgets/AppIcon.h"
#include "base/MessageText.h"
#include "platform/widgets/SystemBeeper.h"
#include "settings/ClockSettings.h"
#include "settings/SettingsFile.h"
#include "startup/CommandLine.h"
#include "startup/ExecutableName.h"
#include "startup/SaveAtExit.h"
#include "startup/SingleInstance.h"
#include "startup/StandaloneCommands.h"
#include "startup/channel/BusTypes.h"
#include "startup/channel/CommandClient.h"
#include "startup/channel/CommandServer.h"
#include "startup/widgets/ClockCommands.h"
#include "startup/widgets/DisplayApplication.h"
#include "startup/widgets/Translations.h"
#include "startup/widgets/UnixSignals.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace maruclock {

namespace {

// Native Wayland lets no client place itself or stay on top, so the clock runs
// through XWayland there unless the user chose a platform; without XWayland Qt
// falls back to Wayland.
void preferX11OnWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// Qt puts a window's image through X shared memory when it can, and before each
// such put it waits for the server to finish with the last one (a round trip, two
// more wake-ups a second). The face sends a few kilobytes a second, which go
// through the socket for less, so that is the default unless the user chose.
void preferImagesThroughTheSocket()
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace

int runProgram(int argc, char** argv)
{
    // Before anything that can wait, so that a signal ends every moment of the start.
    installTerminationHandling();
    const std::string name = executableBaseName(argc > 0 ? argv[0] : nullptr);
    // Before anything touches the display: help, version, errors and autostart need none.
    const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (const auto status = runStandaloneCommand(commandLine, name))
        return *status;
    const ClockCommand& command = commandLine.command;

    // Before anything that may reach the bus, the second start's command or the
    // first start's platform theme.
    registerBusTypes();
    const Result<SingleInstance> instance = SingleInstance::lock(name);
    if (!instance) {
        std::fprintf(stderr, "%s: not started: without a lock a second clock could not be told apart: %s\n",
            messageText(name).c_str(), instance.message().c_str());
        return 1;
    }
    if (!instance->first())
        return runSecondStart(argc, argv, name, *instance, command);
    if (command.kind == ClockCommand::Kind::Quit)
        return 0; // no clock runs, so none is to be closed

    preferX11OnWayland();
    preferImagesThroughTheSocket();
    const auto app = applicationOnDisplay(argc, argv, name);
    const Translations translations;
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setDesktopFileName(QStringLiteral("maruclock"));
    QApplication::setWindowIcon(appIcon());

    // The one program-wide settings record, and the file it is kept in.
    ClockSettings clockSettings;
    SettingsFile settingsFile = SettingsFile::forStoreName(name);
    SystemTimeSource time;
    SystemBeeper beeper;
    ClockWidget clock(clockSettings, settingsFile, time, beeper);
    ClockCommands commands(clock);

    // Every way of being asked to end takes the path of Exit, so the settings are written.
    UnixSignals unixSignals([&clock] { clock.close(); });
    // The session manager asks for the settings before the session may end (or at a
    // checkpoint, after which the session goes on); the end itself comes later, as a
    // signal or the display going away.
    QObject::connect(app.get(), &QGuiApplication::commitDataRequest, &clock,
        [&clock](QSessionManager&) { clock.saveSettings(); });
    QObject::connect(app.get(), &QCoreApplication::aboutToQuit, &clock, [&clock] { clock.unload(); });

    clock.load();
    // Qt ends the program through exit() when the X connection breaks; from the
    // load on there is something to save then.
    const SaveAtExit saveAtExit([&clock] {
        endOfProgram();
        clock.unload();
    });
    clock.show();
    const CommandServer server(name, [&commands](const ClockCommand& c) { return commands.accept(c); });
    if (command.kind != ClockCommand::Kind::Activate)
        QTimer::singleShot(0, &commands, [&commands, command] { commands.perform(command); });
    return QApplication::exec();
}

} // namespace maruclock
