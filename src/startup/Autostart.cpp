#include "Autostart.h"

#include "base/MessageText.h"
#include "base/Utf8.h"
#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace maruclock {

namespace {

// Characters that the launchers cannot take in the path of the program, however it
// is quoted: systemd refuses ", ' and \ in the program of a unit's command and
// writes $ and ` there as escapes that it then does not read; GLib looks for the
// program before it turns %% back into %, and systemd's generator never does.
constexpr std::string_view kUnlaunchable = "\"'\\$`%";

// Whether a launcher can start the program at a path, or take a name as the
// entry's; the failure says what in it is in the way.
Status checkLaunchable(const std::string& text)
{
    if (!isUtf8(text))
        return Failure{"bytes that are not UTF-8"};
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return Failure{"a control character"};
        if (kUnlaunchable.find(c) != std::string_view::npos)
            return Failure{std::string("the character ") + c};
    }
    return {};
}

// The program of an Exec line, quoted when it holds a character that desktop
// entries reserve. Of those, the ones that would be escaped inside the
// quotes (" ` $ \) never get here.
std::string execValue(const std::string& path)
{
    constexpr std::string_view kReserved = " ><~|&;*?#()";
    return path.find_first_of(kReserved) == std::string::npos ? path : "\"" + path + "\"";
}

// A string value: a space at either end written \s, since readers strip blanks there.
// Backslashes never get here.
std::string stringValue(std::string text)
{
    if (text.ends_with(' '))
        text.replace(text.size() - 1, 1, "\\s");
    if (text.starts_with(' '))
        text.replace(0, 1, "\\s");
    return text;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Whether path holds an entry that may be replaced or removed: nothing, a regular
// file, or a link; for a write, only a link that leads to a regular file.
Status checkEntryFile(const std::string& path, bool linkMustLeadToAFile)
{
    const std::string shown = messageText(path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        return Failure{"cannot look at " + shown + ": " + std::strerror(errno)};
    }
    const bool link = S_ISLNK(info.st_mode);
    if (link && !linkMustLeadToAFile)
        return {};
    if (link && ::stat(path.c_str(), &info) != 0)
        return Failure{shown + " is a link that leads to no file (" + std::strerror(errno) + "); left as it is"};
    if (S_ISREG(info.st_mode))
        return {};
    return Failure{shown + " is " + (link ? "a link to " : "") + kindOf(info.st_mode)
        + ", not an autostart entry; left as it is"};
}

Result<std::string> removeEntry(const std::string& path)
{
    const std::string shown = messageText(path);
    if (const Status removable = checkEntryFile(path, false); !removable)
        return Failure{removable.message()};
    if (::unlink(path.c_str()) == 0)
        return "removed " + shown + ": the clock no longer starts at login";
    if (errno == ENOENT)
        return "nothing to remove: " + shown + " does not exist; the clock does not start at login";
    return Failure{"could not remove " + shown + ": " + std::strerror(errno)};
}

Result<std::string> writeEntry(const std::string& path, const std::string& name, const std::string& executablePath)
{
    const Result<std::string> entry = autostartEntry(name, executablePath);
    if (!entry)
        return Failure{"nothing written: " + entry.message()};
    if (const Status writable = checkEntryFile(path, true); !writable)
        return Failure{writable.message()};
    const std::string shown = messageText(path);
    if (const Status written = writeFileAtomically(path, *entry); !written)
        return Failure{"could not write " + shown + ": " + written.message()};
    return "wrote " + shown + ": the clock starts at login";
}

} // namespace

Result<std::string> autostartEntry(const std::string& name, const std::string& executablePath)
{
    if (!executablePath.starts_with('/'))
        return Failure{"the executable's own path is not known"};
    if (const Status launchable = checkLaunchable(executablePath); !launchable)
        return Failure{"login launchers cannot start a program whose path holds " + launchable.message() + ": "
            + messageText(executablePath)};
    if (name.empty() || !checkLaunchable(name))
        return Failure{"an autostart entry cannot be named " + messageText(name)};
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + stringValue(name) + "\n"
           "Comment=Analog desktop clock, started at login\n"
           "Comment[ja]=ログイン時に起動するアナログ時計\n"
           "TryExec=" + stringValue(executablePath) + "\n"
           "Exec=" + execValue(executablePath) + "\n"
           "Icon=maruclock\n"
           "Terminal=false\n"
           "StartupNotify=false\n";
}

Result<std::string> setAutostart(bool on, const std::string& name, const std::string& executablePath,
    const char* xdgConfigHome, const char* home)
{
    const Result<std::string> directory = configDirectory(xdgConfigHome, home);
    if (!directory)
        return Failure{"no configuration directory: " + directory.message()};
    const std::string path = *directory + "/autostart/" + name + ".desktop";
    return on ? writeEntry(path, name, executablePath) : removeEntry(path);
}

} // namespace maruclock
