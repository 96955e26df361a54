#pragma once

#include "base/Units.h"

#include <array>
#include <string_view>

namespace maruclock {

// The settings dialog as designed, in twips.
inline constexpr double kSettingsDialogWidth = 6060;
inline constexpr double kSettingsDialogHeight = 4965;

// One control of the settings dialog: its object name, the frame it sits in (empty:
// the dialog itself) and its box relative to that frame's top-left corner.
struct ControlPlacement {
    std::string_view name;
    std::string_view frame;
    TwipsRect box;
};

inline constexpr std::array<ControlPlacement, 21> kSettingsDialogLayout{{
    {"fraColor", "", {150, 150, 5790, 765}},
    {"lblColor0", "fraColor", {225, 300, 840, 315}},
    {"lblColor1", "fraColor", {1125, 300, 840, 315}},
    {"lblColor2", "fraColor", {2025, 300, 840, 315}},
    {"lblColor3", "fraColor", {2925, 300, 840, 315}},
    {"lblColor4", "fraColor", {3825, 300, 840, 315}},
    {"lblColor5", "fraColor", {4725, 300, 840, 315}},
    {"fraFont", "", {150, 975, 5790, 1215}},
    {"lblFont", "fraFont", {225, 300, 5340, 765}},
    {"fraTime", "", {150, 2250, 5790, 2115}},
    {"hsbTimer0", "fraTime", {225, 300, 4515, 315}},
    {"hsbTimer1", "fraTime", {225, 675, 4515, 315}},
    {"hsbTimer2", "fraTime", {225, 1050, 4515, 315}},
    {"lblTimer0", "fraTime", {4800, 300, 840, 315}},
    {"lblTimer1", "fraTime", {4800, 675, 840, 315}},
    {"lblTimer2", "fraTime", {4800, 1050, 840, 315}},
    {"Label1", "fraTime", {225, 1425, 2115, 240}},
    {"txtCaption", "fraTime", {225, 1650, 5415, 315}},
    {"chkBeep", "", {225, 4500, 1590, 240}},
    {"cmdOK", "", {3300, 4500, 1300, 315}},
    {"cmdCancel", "", {4650, 4500, 1300, 315}},
}};

} // namespace maruclock
