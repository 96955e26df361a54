#include "SettingsFile.h"

#include "AtomicFile.h"
#include "base/AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace maruclock {

std::optional<std::string> configDirectory(const char* xdgConfigHome, const char* home)
{
    std::string directory;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        directory = xdgConfigHome;
    else if (home != nullptr && home[0] == '/')
        directory = std::string(home) + "/.config";
    else
        return std::nullopt;
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::optional<std::string> settingsFilePath(std::string_view storeName, const char* xdgConfigHome, const char* home)
{
    const auto directory = configDirectory(xdgConfigHome, home);
    if (!directory)
        return std::nullopt;
    return *directory + "/" + std::string(storeName) + ".ini";
}

SettingsFile SettingsFile::forStoreName(std::string_view storeName)
{
    const auto path = settingsFilePath(storeName, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return path ? SettingsFile(*path) : SettingsFile();
}

SettingsFile::SettingsFile(std::string path) : m_Path(std::move(path))
{
    FileContents contents = readWholeFile(m_Path);
    // What could not be read now is not known to the values set later, so even
    // a later save that could read it must not write them over it.
    m_MayWrite = contents.status != ReadStatus::Failed;
    if (contents.status == ReadStatus::Read)
        m_Document = IniDocument::parse(std::move(contents.text));
}

namespace {

// The value set under section and key, in a SettingsFile's list of them.
template <typename Settings>
auto findSetting(Settings& settings, std::string_view section, std::string_view key)
{
    return std::find_if(settings.begin(), settings.end(), [&](const auto& setting) {
        return equalsIgnoringAsciiCase(setting.section, section) && equalsIgnoringAsciiCase(setting.key, key);
    });
}

} // namespace

std::optional<std::string> SettingsFile::value(std::string_view section, std::string_view key) const
{
    if (const auto set = findSetting(m_Set, section, key); set != m_Set.end())
        return set->value;
    return m_Document.value(section, key);
}

void SettingsFile::setValue(std::string_view section, std::string_view key, const std::string& value)
{
    if (const auto set = findSetting(m_Set, section, key); set != m_Set.end())
        set->value = value;
    else
        m_Set.push_back({std::string(section), std::string(key), value});
}

bool SettingsFile::save()
{
    if (!m_MayWrite || m_Path.empty())
        return false;
    FileContents now = readWholeFile(m_Path);
    if (now.status == ReadStatus::Failed)
        return false;
    // The document as last read goes first, so that the two are never held at once.
    m_Document = IniDocument();
    if (now.status == ReadStatus::Read)
        m_Document = IniDocument::parse(std::move(now.text));
    for (const Setting& setting : m_Set)
        m_Document.setValue(setting.section, setting.key, setting.value);

    const std::string text = m_Document.serialize();
    if (text.size() > kMaxSettingsFileSize) {
        std::fprintf(stderr, "%s: the settings are not saved to %s: they would make a file of %zu bytes, more than "
                             "the %zu bytes a settings file may have; the file is left as it was\n",
            program_invocation_short_name, m_Path.c_str(), text.size(), kMaxSettingsFileSize);
        return false;
    }
    return writeFileAtomically(m_Path, text);
}

std::optional<std::string> GeneralSettingsStore::readText(std::string_view key) const
{
    return m_File.value(SettingsFile::kGeneralSection, key);
}

void GeneralSettingsStore::writeText(std::string_view key, const std::string& text)
{
    m_File.setValue(SettingsFile::kGeneralSection, key, text);
}

} // namespace maruclock
