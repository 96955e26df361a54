/*
 * Keeps the window rectangle as four separate integer settings, so one bad value does not discard
 * the other three.
 */
#include "PlacementSettings.h"

#include "ValueConversion.h"

#include <string>
#include <string_view>

namespace maruclock {

namespace {

constexpr std::string_view kWindowSection = "Window";

int readInteger(const SettingsFile& file, std::string_view key, int fallback)
{
    const auto text = file.value(kWindowSection, key);
    // Absent text and text that does not parse both end in fallback: a Width of "abc" yields the
    // fallback width.
    return text ? parseInteger<int>(*text).value_or(fallback) : fallback;
}

} // namespace

PixelRect readPlacement(const SettingsFile& file, const PixelRect& fallback)
{
    return {readInteger(file, "X", fallback.x), readInteger(file, "Y", fallback.y),
        readInteger(file, "Width", fallback.width), readInteger(file, "Height", fallback.height)};
}

void writePlacement(SettingsFile& file, const PixelRect& placement)
{
    // These calls only record the values in file; nothing reaches the disk until it is saved.
    file.setValue(kWindowSection, "X", std::to_string(placement.x));
    file.setValue(kWindowSection, "Y", std::to_string(placement.y));
    file.setValue(kWindowSection, "Width", std::to_string(placement.width));
    file.setValue(kWindowSection, "Height", std::to_string(placement.height));
}

} // namespace maruclock
