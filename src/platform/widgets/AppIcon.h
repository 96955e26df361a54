#pragma once

#include <QIcon>
#include <QPixmap>

namespace maruclock {

// The program's own icon, at 16 and 32 pixels, from the executable's resources.
// Naming the format spares loading every image plugin to find out.
inline QIcon appIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/icons/maruclock-16.png"), "PNG"));
    icon.addPixmap(QPixmap(QStringLiteral(":/icons/maruclock-32.png"), "PNG"));
    return icon;
}

} // namespace maruclock
