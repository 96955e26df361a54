#pragma once

#include <QApplication>

#include <memory>
#include <string>

namespace maruclock {

// The application on its display; or, when Qt finds no display to connect to (no
// DISPLAY, no X server there, no Wayland compositor), one line on stderr that says
// so, with what Qt gave as the reason, and the end of the program with status 1.
// Qt itself would end it with abort() and advice to reinstall. Its messages about
// the platform are held while the application is made, and passed on as they came
// when it could be. An X server that resets as its last client leaves is held
// meanwhile, so that it cannot reset under Qt's connection.
std::unique_ptr<QApplication> applicationOnDisplay(int& argc, char** argv, const std::string& programName);

} // namespace maruclock
