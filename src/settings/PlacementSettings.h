#pragma once

#include "SettingsFile.h"
#include "base/Units.h"

namespace maruclock {

// The clock window's outer rectangle across runs, in device-independent pixels, in
// the settings file's "Window" section.
//
// What was saved, each value that is missing or unreadable taken from fallback.
PixelRect readPlacement(const SettingsFile& file, const PixelRect& fallback);
void writePlacement(SettingsFile& file, const PixelRect& placement);

} // namespace maruclock
