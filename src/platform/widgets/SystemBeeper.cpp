#include "SystemBeeper.h"

#include <QApplication>

namespace maruclock {

void SystemBeeper::beep()
{
    QApplication::beep();
}

} // namespace maruclock
