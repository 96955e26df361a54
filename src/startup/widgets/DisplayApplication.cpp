#include "DisplayApplication.h"

#include "base/MessageText.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace maruclock {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The one start's state; Qt's message handler is a plain function.
struct PlatformMessages {
    std::string programName;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};
PlatformMessages* g_start = nullptr;

std::string shown(const QString& text)
{
    return messageText(text.toStdString());
}

std::string environmentShown(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return std::string(name) + (value.isEmpty() ? " is not set" : " \"" + shown(value) + "\"");
}

[[noreturn]] void sayNoDisplay(const QString& fatal)
{
    std::string reasons;
    for (const HeldMessage& message : g_start->held) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg)
            reasons += (reasons.empty() ? "" : "; ") + shown(message.text.trimmed());
    }
    if (reasons.empty())
        reasons = shown(fatal.section(QLatin1Char('\n'), 0, 0));
    std::string where = environmentShown("DISPLAY");
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        where += ", " + environmentShown("WAYLAND_DISPLAY");
    std::fprintf(stderr, "%s: no display to show the clock on (%s): %s\n", messageText(g_start->programName).c_str(),
        where.c_str(), reasons.c_str());
    std::fflush(nullptr);
    // Nothing is loaded yet, and the half-made application must not be torn down.
    std::_Exit(1);
}

void holdPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        sayNoDisplay(text);
    const QByteArray category(context.category != nullptr ? context.category : "");
    if (category.startsWith("qt.qpa."))
        g_start->held.push_back({type, category, text});
    else
        g_start->previous(type, context, text);
}

using XConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// A connection of the program's own to the X server that Qt is about to connect to
// (its -display argument, else DISPLAY), held while Qt makes its one: a server that
// resets when its last client leaves, as a display manager's does, cannot reset
// under Qt's connection then, whoever leaves meanwhile. A server that is resetting
// now takes no connection, so it is tried again for half a second.
XConnection holdXServer(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view given = argv[i];
        if (given == "-display" || given == "--display")
            display = argv[i + 1];
    }
    for (int attempt = 0; display != nullptr && display[0] != '\0' && attempt < 6; ++attempt) {
        if (attempt > 0)
            QThread::msleep(100);
        XConnection connection(xcb_connect(display, nullptr), &xcb_disconnect);
        if (xcb_connection_has_error(connection.get()) == 0)
            return connection;
    }
    return {nullptr, &xcb_disconnect};
}

} // namespace

std::unique_ptr<QApplication> applicationOnDisplay(int& argc, char** argv, const std::string& programName)
{
    const XConnection hold = holdXServer(argc, argv);
    PlatformMessages start{programName, nullptr, {}};
    g_start = &start;
    start.previous = qInstallMessageHandler(holdPlatformMessages);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(start.previous);
    g_start = nullptr;
    for (const HeldMessage& message : start.held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        start.previous(message.type, context, message.text);
    }
    return app;
}

} // namespace maruclock
