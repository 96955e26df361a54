#pragma once

#include "platform/AppIconPixels.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace maruclock {

// The program's own icon, at 16 and 32 pixels, from the pixels compiled into the
// executable.
inline QIcon appIcon()
{
    QIcon icon;
    for (const IconPixels& size : kAppIcon) {
        const QImage image(reinterpret_cast<const uchar*>(size.argb), size.side, size.side, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace maruclock
