/*
 * Keeps one process-wide flag that nothing here sets back to false.
 */
#include "ProgramEnd.h"

namespace maruclock {

namespace {
bool g_ending = false;
} // namespace

void markProgramEnding()
{
    g_ending = true;
}

bool programEnding()
{
    return g_ending;
}

} // namespace maruclock
