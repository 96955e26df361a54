/*
 * Overlays the settings made during the run on an INI file that is read at construction. Lookups
 * try the list of set values first, then the document. A save reads the file again, applies that
 * list and replaces the file atomically, so edits made to other keys in the meantime survive. A
 * failed first read is remembered and blocks later saves.
 */
#include "SettingsFile.h"

#include "AtomicFile.h"
#include "base/AsciiText.h"
#include "base/MessageText.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>

namespace maruclock {

namespace {

Failure notSaved(const std::string& why)
{
    return Failure{"the settings are not saved: " + why};
}

// Any descriptor does; this one opens wherever the file system does.
FileDescriptor spareDescriptor()
{
    // O_PATH needs no read permission on the directory, and O_CLOEXEC keeps the descriptor out of
    // programs the process starts.
    return FileDescriptor(::open("/", O_PATH | O_CLOEXEC));
}

// The value set under section and key, in a SettingsFile's list of them.
template <typename Settings>
auto findSetting(Settings& settings, std::string_view section, std::string_view key)
{
    // Ignores ASCII case as IniDocument does, so "x" and "X" share one entry here as they do in
    // the file.
    return std::find_if(settings.begin(), settings.end(), [&](const auto& setting) {
        return equalsIgnoringAsciiCase(setting.section, section) && equalsIgnoringAsciiCase(setting.key, key);
    });
}

} // namespace

Result<std::string> configDirectory(const char* xdgConfigHome, const char* home)
{
    std::string directory;
    // An empty or relative value is passed over as if unset, and HOME is tried next.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        directory = xdgConfigHome;
    else if (home != nullptr && home[0] == '/')
        directory = std::string(home) + "/.config";
    else
        return Failure{"neither XDG_CONFIG_HOME nor HOME is an absolute path"};
    // "/home/a/.config//" becomes "/home/a/.config"; the size check keeps a lone "/" from becoming
    // empty.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

Result<std::string> settingsFilePath(std::string_view storeName, const char* xdgConfigHome, const char* home)
{
    const Result<std::string> directory = configDirectory(xdgConfigHome, home);
    if (!directory)
        return directory;
    return *directory + "/" + std::string(storeName) + ".ini";
}

SettingsFile SettingsFile::forStoreName(std::string_view storeName)
{
    const Result<std::string> path = settingsFilePath(storeName, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path)
        return SettingsFile(*path);
    SettingsFile nowhere;
    // Makes save() fail with this reason, while values can still be set and read in memory.
    nowhere.m_Loaded = Failure{"there is no folder for them: " + path.message()};
    return nowhere;
}

SettingsFile::SettingsFile(std::string path) : m_Path(std::move(path)), m_Spare(spareDescriptor())
{
    Result<std::optional<std::string>> read = readWholeFile(m_Path, kMaxSettingsFileSize);
    if (!read) {
        // save() checks this failure first, so a file that could not be read is never overwritten.
        m_Loaded = Failure{read.message() + "; the file is left as it is"};
        return;
    }
    // No text means there is no file yet, which is no failure: the document stays empty.
    if (std::optional<std::string> text = std::move(read).value())
        m_Document = IniDocument::parse(std::move(*text));
}

std::optional<std::string> SettingsFile::value(std::string_view section, std::string_view key) const
{
    if (const auto set = findSetting(m_Set, section, key); set != m_Set.end())
        return set->value;
    return m_Document.value(section, key);
}

void SettingsFile::setValue(std::string_view section, std::string_view key, const std::string& value)
{
    // Overwriting the entry keeps one per key, so the list does not grow with repeated changes.
    if (const auto set = findSetting(m_Set, section, key); set != m_Set.end())
        set->value = value;
    else
        m_Set.push_back({std::string(section), std::string(key), value});
}

Status SettingsFile::save()
{
    if (!m_Loaded)
        return notSaved(m_Loaded.message());
    // Without a path the settings live in memory only, and saving succeeds with nothing written.
    if (m_Path.empty())
        return {};
    // Giving up the spare frees a descriptor for write() even when the process is at its limit. It
    // is taken again afterwards, whether or not the write succeeded.
    m_Spare = FileDescriptor();
    Status saved = write();
    m_Spare = spareDescriptor();
    return saved;
}

Status SettingsFile::write()
{
    Result<std::optional<std::string>> now = readWholeFile(m_Path, kMaxSettingsFileSize);
    if (!now)
        return notSaved(now.message() + "; the file is left as it is");
    // The document as last read goes first, so that the two are never held at once.
    m_Document = IniDocument();
    if (std::optional<std::string> text = std::move(now).value())
        m_Document = IniDocument::parse(std::move(*text));
    // The list is not emptied, so a later save applies these values again, over outside edits to
    // the same keys.
    for (const Setting& setting : m_Set)
        m_Document.setValue(setting.section, setting.key, setting.value);

    const std::string text = m_Document.serialize();
    // Checked before the write, because the next read would refuse a larger file.
    if (text.size() > kMaxSettingsFileSize)
        return notSaved("they would make a file of " + std::to_string(text.size()) + " bytes, more than the "
            + std::to_string(kMaxSettingsFileSize) + " a settings file may have; " + messageText(m_Path) + " is left as it was");
    if (Status written = writeFileAtomically(m_Path, text); !written)
        return notSaved(written.message() + "; " + messageText(m_Path) + " is left as it was");
    return {};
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
