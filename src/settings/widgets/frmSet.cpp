#include "frmSet.h"

namespace maruclock {

bool frmSet::ShowEx(ClockSettings&)
{
    return false;
}

} // namespace maruclock
