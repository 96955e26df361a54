#pragma once

namespace maruclock {

// The program: one clock window per user and executable name. Returns the exit status.
int runProgram(int argc, char** argv);

} // namespace maruclock
