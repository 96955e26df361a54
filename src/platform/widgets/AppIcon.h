#pragma once

#include <QIcon>

namespace maruclock {

// The program's own icon, at 16 and 32 pixels, from the executable's resources.
inline QIcon appIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/maruclock-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/maruclock-32.png"), QSize(32, 32));
    return icon;
}

} // namespace maruclock
