#include "startup/modMain.h"

int main(int argc, char** argv)
{
    return maruclock::runMaruclock(argc, argv);
}
