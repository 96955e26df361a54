#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// A named store of text values, one per key, that outlives the process.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The text last written under key, in this run or an earlier one; empty when
    // nothing is stored.
    virtual std::optional<std::string> readText(std::string_view key) const = 0;
    virtual void writeText(std::string_view key, const std::string& text) = 0;
};

} // namespace maruclock
