#pragma once

#include <optional>
#include <string>

namespace maruclock {

// What is missing for a window when none of the platforms Qt would try (the
// -platform argument, else QT_QPA_PLATFORM, else xcb) has a display to connect to:
// no DISPLAY, no X server at it, no Wayland compositor at WAYLAND_DISPLAY. Empty
// when one of them has one, or for a platform not checked here (offscreen, say).
// Asked before QApplication is made: Qt aborts then, with advice to reinstall.
// An X server that takes the connection but does not answer keeps this waiting,
// as it would keep Qt.
std::optional<std::string> missingDisplay(int argc, char** argv);

} // namespace maruclock
