#include "startup/widgets/Program.h"

int main(int argc, char** argv)
{
    return maruclock::runProgram(argc, argv);
}
