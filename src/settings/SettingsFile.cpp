#include "SettingsFile.h"

#include "AtomicFile.h"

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
    const FileContents contents = readWholeFile(m_Path);
    m_MayWrite = contents.status != ReadStatus::Failed;
    if (contents.status == ReadStatus::Read)
        m_Document = IniDocument::parse(contents.text);
}

std::optional<std::string> SettingsFile::value(std::string_view section, std::string_view key) const
{
    return m_Document.value(section, key);
}

void SettingsFile::setValue(std::string_view section, std::string_view key, const std::string& value)
{
    m_Document.setValue(section, key, value);
}

bool SettingsFile::save() const
{
    return m_MayWrite && !m_Path.empty() && writeFileAtomically(m_Path, m_Document.serialize());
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
