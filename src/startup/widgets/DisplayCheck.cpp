/*
 * Tries each platform in Qt's list until one has a display, and otherwise joins the reasons into
 * one text. missingDisplay settles the list and the X display from arguments first and the
 * environment second, then hands xcb entries to missingX and wayland ones to missingWayland. Both
 * really connect and hang up at once, so a variable that is set but leads nowhere still counts as
 * missing.
 */
#include "DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace maruclock {

namespace {

// Outside text for a one-line message: control characters shown as '?'.
std::string printable(std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        // The cast keeps UTF-8 text whole: where char is signed, bytes from 0x80 up are negative
        // and would pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return shown;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of a Qt option given as "-name value" or "--name value".
std::string argument(int argc, char** argv, std::string_view name)
{
    // Stops one short of the end, so an option given last, without a value, is ignored and argv[i
    // + 1] stays in range.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view given = argv[i];
        // Takes off one dash only, so "--platform" and "-platform" both compare as "-platform".
        if (given.starts_with("--"))
            given.remove_prefix(1);
        if (given.size() == name.size() + 1 && given.front() == '-' && given.substr(1) == name)
            return argv[i + 1];
    }
    return {};
}

std::optional<std::string> missingX(const std::string& display)
{
    if (display.empty())
        return "DISPLAY is not set";
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object is released in either case.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool broken = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (broken)
        return "no X server at DISPLAY \"" + printable(display) + "\"";
    return std::nullopt;
}

std::optional<std::string> missingWayland()
{
    if (!environment("WAYLAND_SOCKET").empty())
        return std::nullopt; // handed over by the compositor itself
    std::string path = environment("WAYLAND_DISPLAY");
    if (path.empty())
        path = "wayland-0";
    if (path.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "no Wayland compositor (XDG_RUNTIME_DIR is not set, so \"" + printable(path) + "\" cannot be found)";
        path = runtime + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool answered = false;
    // Strictly less, to leave room for the terminating zero that the copy includes. A path too
    // long for the address is reported as unanswered without a connection attempt.
    if (path.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        answered = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (!answered)
        return "no Wayland compositor at \"" + printable(path) + "\"";
    return std::nullopt;
}

} // namespace

std::optional<std::string> missingDisplay(int argc, char** argv)
{
    std::string platforms = argument(argc, argv, "platform");
    if (platforms.empty())
        platforms = environment("QT_QPA_PLATFORM");
    if (platforms.empty())
        platforms = "xcb";
    std::string display = argument(argc, argv, "display");
    if (display.empty())
        display = environment("DISPLAY");

    std::string missing;
    std::string_view list = platforms;
    while (!list.empty()) {
        const auto semicolon = list.find(';');
        std::string_view platform = list.substr(0, semicolon);
        // Moved on before the skip below, or an empty entry would loop forever. For
        // "xcb:a=b;wayland" the first round checks "xcb" and leaves "wayland"; the second finds no
        // semicolon and empties the list.
        list = semicolon == std::string_view::npos ? std::string_view{} : list.substr(semicolon + 1);
        platform = platform.substr(0, platform.find(':')); // "xcb:option=value"
        if (platform.empty())
            continue;
        std::optional<std::string> why;
        if (platform == "xcb")
            why = missingX(display);
        else if (platform.starts_with("wayland"))
            why = missingWayland();
        // No reason means either that a display answered or that the platform is not one checked
        // here; both end the search, and reasons gathered from earlier entries are dropped.
        if (!why)
            return std::nullopt;
        missing += (missing.empty() ? "" : "; ") + *why;
    }
    // Still empty when the list held only empty entries, such as ";", and then nothing is reported
    // as missing.
    return missing.empty() ? std::nullopt : std::optional(missing);
}

} // namespace maruclock
