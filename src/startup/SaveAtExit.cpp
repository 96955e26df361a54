#include "SaveAtExit.h"

#include <cstdlib>

namespace maruclock {

namespace {

// The save of the living instance. exit() does not unwind the stack, so an object
// of the start-up's frame is still there when the handler runs (unlike statics
// made after the handler was registered, which exit() destroys before it).
const std::function<void()>* g_save = nullptr;

void saveAtExit()
{
    const std::function<void()>* save = g_save;
    g_save = nullptr;
    if (save != nullptr && *save)
        (*save)();
}

} // namespace

SaveAtExit::SaveAtExit(std::function<void()> save) : m_Save(std::move(save))
{
    static const bool registered = std::atexit(saveAtExit) == 0;
    if (registered)
        g_save = &m_Save;
}

SaveAtExit::~SaveAtExit()
{
    g_save = nullptr;
}

} // namespace maruclock
