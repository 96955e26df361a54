#pragma once

namespace maruclock {

// Set once the program has begun to end (the clock window unloads). Windows that
// otherwise refuse to close, such as the alarm, let themselves be closed then, so
// nothing vetoes the end of the program or of the desktop session.
void markProgramEnding();
bool programEnding();

} // namespace maruclock
