#include "Program.h"

#include "clock/widgets/ClockWidget.h"
#include "platform/SystemTimeSource.h"
#include "platform/widgets/AppIcon.h"
#include "platform/widgets/SystemBeeper.h"
#include "settings/ClockSettings.h"
#include "settings/SettingsFile.h"
#include "startup/CommandLine.h"
#include "startup/ExecutableName.h"
#include "startup/SingleInstance.h"
#include "startup/StandaloneCommands.h"
#include "startup/channel/CommandClient.h"
#include "startup/channel/CommandServer.h"
#include "startup/widgets/ClockCommands.h"
#include "startup/widgets/Translations.h"
#include "startup/widgets/UnixSignals.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdlib>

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

} // namespace

int runProgram(int argc, char** argv)
{
    const std::string name = executableBaseName(argc > 0 ? argv[0] : nullptr);
    // Before anything touches the display: help, version, errors and autostart need none.
    const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (const auto status = runStandaloneCommand(commandLine, name))
        return *status;
    const ClockCommand& command = commandLine.command;

    const char* runtimeDirectory = std::getenv("XDG_RUNTIME_DIR");
    const SingleInstance instance(name, runtimeDirectory);
    if (instance.outcome() == SingleInstance::Outcome::AlreadyRunning)
        return runSecondStart(argc, argv, name, instance, command);
    if (command.kind == ClockCommand::Kind::Quit)
        return 0; // no clock runs, so none is to be closed

    preferX11OnWayland();
    QApplication app(argc, argv);
    installQtTranslations(app);
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setDesktopFileName(QStringLiteral("maruclock"));
    QApplication::setWindowIcon(appIcon());

    // The one program-wide settings record, and the file it is kept in.
    ClockSettings clockSettings;
    SettingsFile settingsFile = SettingsFile::forStoreName(name);
    SystemTimeSource time;
    SystemBeeper beeper;
    ClockWidget clock(clockSettings, settingsFile, time, beeper);

    // Every way of being asked to end takes the path of Exit, so the settings are written.
    UnixSignals unixSignals([&clock] { clock.close(); });
    // The session manager asks for the settings before the session may end (or at a
    // checkpoint, after which the session goes on); the end itself comes later, as a
    // signal or the display going away.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &clock, [&clock](QSessionManager&) { clock.saveSettings(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &clock, [&clock] { clock.unload(); });

    clock.load();
    clock.show();
    // Only the lock's holder may take the channel over from an earlier run.
    std::optional<CommandServer> commands;
    if (instance.outcome() == SingleInstance::Outcome::First)
        commands.emplace(name, runtimeDirectory, [&clock](const ClockCommand& c) { return acceptClockCommand(clock, c); });
    if (command.kind != ClockCommand::Kind::Activate)
        QTimer::singleShot(0, &clock, [&clock, command] { performClockCommand(clock, command); });
    return QApplication::exec();
}

} // namespace maruclock
