#pragma once

#include <functional>

namespace maruclock {

// Runs a save when the process ends through exit() while the object lives. Qt ends
// the program that way (status 1) when the connection to the X server breaks, and on
// Linux that is the ordinary end of a session: at logout the X server (or XWayland)
// often goes before any signal reaches the clock. The orderly end saves by itself;
// the object is gone by then, so nothing is saved twice. One instance per process.
class SaveAtExit {
public:
    explicit SaveAtExit(std::function<void()> save);
    ~SaveAtExit();
    SaveAtExit(const SaveAtExit&) = delete;
    SaveAtExit& operator=(const SaveAtExit&) = delete;

private:
    std::function<void()> m_Save;
};

} // namespace maruclock
