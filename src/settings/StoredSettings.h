#pragma once

#include "ClockSettings.h"
#include "SettingsStore.h"
#include "base/Translation.h"

#include <cstdint>
#include <string>

namespace maruclock {

// The alarm text of a first run as written; that run stores it in the language it
// speaks.
inline constexpr const char* kDefaultAlarmText = MARUCLOCK_TRANSLATE_NOOP("StoredSettings", "時間になりました");

// The seventeen stored values: the clock window's two flags and the program-wide
// settings.
struct StoredSettings {
    bool round = true;
    bool topMost = false;
    ClockSettings clock;
    friend bool operator==(const StoredSettings&, const StoredSettings&) = default;
};

// points rounded to whole points, ties to even (10.5 -> 10); fallback when the
// result fits no 32-bit size.
std::int32_t wholePoints(double points, std::int32_t fallback);

// The values of a first run. initialFont is the font the clock window starts with,
// the default of the four font settings; its size is rounded to whole points.
StoredSettings defaultSettings(const Font& initialFont);

// Every key in store order; a missing key, or text that cannot be converted to its
// field, gives that key's default. Never fails.
StoredSettings readAllSettings(const SettingsStore& store, const Font& initialFont);

void writeAllSettings(SettingsStore& store, const StoredSettings& values);

} // namespace maruclock
