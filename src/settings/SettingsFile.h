#pragma once

#include "FileDescriptor.h"
#include "IniDocument.h"
#include "SettingsStore.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maruclock {

// This user's configuration directory: $XDG_CONFIG_HOME, or ~/.config when
// XDG_CONFIG_HOME is unset or not an absolute path; no trailing slash. Fails when
// there is no home directory either.
Result<std::string> configDirectory(const char* xdgConfigHome, const char* home);

// The per-user settings file of a store name: <config directory>/<name>.ini.
Result<std::string> settingsFilePath(std::string_view storeName, const char* xdgConfigHome, const char* home);

// A settings file held in memory between one load and one save. A save starts from
// the file as it is on disk then, so what was edited by hand meanwhile stays, and
// writes over it only the values set here. A file that exists but cannot be read,
// at the load or at a save, is never overwritten, so nothing of it is lost; nor is
// a file written that would be larger than the reader takes (kMaxSettingsFileSize).
class SettingsFile {
public:
    // The section of the seventeen settings.
    static constexpr std::string_view kGeneralSection = IniDocument::kDefaultSection;

    // A file with no path: reads nothing, saves nothing.
    SettingsFile() = default;
    explicit SettingsFile(std::string path);
    // The file of storeName in this user's configuration directory (see
    // settingsFilePath); without a home directory, one whose every save fails.
    static SettingsFile forStoreName(std::string_view storeName);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, const std::string& value);

    // Reads the file again, sets on it every value set so far and writes it
    // atomically. The failure says in one line which file was not written and why.
    // Needs no free descriptor: one is held for it from the load on.
    Status save();

    const std::string& path() const { return m_Path; }

private:
    struct Setting {
        std::string section;
        std::string key;
        std::string value;
    };

    Status write();

    std::string m_Path;
    IniDocument m_Document;     // as last read
    std::vector<Setting> m_Set; // every value set, which value() answers first and a save applies
    // Why the file could not be read at the load. What it held is not known to
    // the values set later, so even a later save that could read it must not
    // write them over it.
    Status m_Loaded;
    // Given up for the length of each save, which holds one descriptor at a time:
    // so a full descriptor table (a flood of connections, say) costs no settings.
    FileDescriptor m_Spare;
};

// The "General" section of a settings file, as the store of the seventeen settings.
class GeneralSettingsStore : public SettingsStore {
public:
    explicit GeneralSettingsStore(SettingsFile& file) : m_File(file) {}

    std::optional<std::string> readText(std::string_view key) const override;
    void writeText(std::string_view key, const std::string& text) override;

private:
    SettingsFile& m_File;
};

} // namespace maruclock
