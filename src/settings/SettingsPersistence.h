#pragma once

#include "ClockSettings.h"
#include "SettingsStore.h"

#include <string>

namespace maruclock {

// The alarm text of a first run.
inline constexpr const char* kDefaultCaption = "時間になりました";

// The font the clock window starts with; the defaults of the four font settings.
// Its size may be fractional; the stored size is whole points.
struct InitialFont {
    std::string name;
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
};

// The seventeen stored values: the clock window's two flags and the program-wide settings.
struct StoredSettings {
    bool Round = true;
    bool TopMost = false;
    ClockSettings clock;
    friend bool operator==(const StoredSettings&, const StoredSettings&) = default;
};

// The values of a first run.
StoredSettings defaultSettings(const InitialFont& initialFont);

// Every key in store order; a missing key, or text that cannot be converted to its
// field, gives that key's default. Never fails.
StoredSettings readAllSettings(const SettingsStore& store, const InitialFont& initialFont);

void writeAllSettings(SettingsStore& store, const StoredSettings& values);

} // namespace maruclock
