#include "Autostart.h"

#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace maruclock {

namespace {

// Well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::string> autostartEntryPath(const std::string& name, const char* xdgConfigHome, const char* home)
{
    const auto directory = configDirectory(xdgConfigHome, home);
    if (!directory)
        return std::nullopt;
    return *directory + "/autostart/" + name + ".desktop";
}

std::string quoteExecArgument(const std::string& argument)
{
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = argument.empty();
    std::string body;
    for (const char c : argument) {
        quote = quote || kReserved.find(c) != std::string_view::npos;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            body += '\\';
        body += c;
        if (c == '%')
            body += '%';
    }
    if (quote)
        return "\"" + body + "\"";
    // Unquoted, nothing is escaped but %.
    std::string plain;
    for (const char c : argument) {
        plain += c;
        if (c == '%')
            plain += '%';
    }
    return plain;
}

std::optional<std::string> desktopStringValue(const std::string& text)
{
    if (!isUtf8(text))
        return std::nullopt;
    std::string value;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

std::optional<std::string> autostartEntry(const std::string& name, const std::string& executablePath)
{
    const auto exec = desktopStringValue(quoteExecArgument(executablePath));
    const auto tryExec = desktopStringValue(executablePath);
    const auto displayName = desktopStringValue(name);
    if (executablePath.empty() || executablePath[0] != '/' || !exec || !tryExec || !displayName || name.empty())
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + *displayName + "\n"
           "Comment=Analog desktop clock, started at login\n"
           "Comment[ja]=ログイン時に起動するアナログ時計\n"
           "TryExec=" + *tryExec + "\n"
           "Exec=" + *exec + "\n"
           "Icon=maruclock\n"
           "Terminal=false\n"
           "StartupNotify=false\n";
}

AutostartResult setAutostart(bool on, const std::string& name, const std::string& executablePath,
    const char* xdgConfigHome, const char* home)
{
    const auto path = autostartEntryPath(name, xdgConfigHome, home);
    if (!path)
        return {false, "no configuration directory: neither XDG_CONFIG_HOME nor HOME is an absolute path"};
    if (!on) {
        if (::unlink(path->c_str()) == 0)
            return {true, "removed " + *path + ": the clock no longer starts at login"};
        if (errno == ENOENT)
            return {true, "nothing to remove: " + *path + " does not exist; the clock does not start at login"};
        return {false, "could not remove " + *path + ": " + std::strerror(errno)};
    }
    const auto entry = autostartEntry(name, executablePath);
    if (!entry)
        return {false, "the executable's path '" + executablePath + "' cannot be written into a desktop entry"};
    if (!writeFileAtomically(*path, *entry))
        return {false, "could not write " + *path};
    return {true, "wrote " + *path + ": the clock starts at login"};
}

} // namespace maruclock
