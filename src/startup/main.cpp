#include "platform/SoundBell.h"
#include "startup/widgets/Program.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int status = maruclock::runProgram(argc, argv);
    // Everything of the program is gone and its settings written. A sound thread
    // stuck on a hung sound server is still inside the sound library, which the
    // static destructors could tear down under it: end without them then.
    if (maruclock::SoundBell::threadLeftBehind()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
