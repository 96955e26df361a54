#pragma once

namespace maruclock {

// Registers Qt D-Bus's own types with Qt's type registry on this thread. Called
// before the first connection to a bus: the registry is then made before Qt D-Bus's
// connection thread and so outlives it at exit, where that thread may still read a
// message ("Trying to construct an instance of an invalid type" otherwise).
void registerBusTypes();

} // namespace maruclock
