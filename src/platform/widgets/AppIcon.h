#pragma once

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace maruclock {

// The program's own icon, at 16 and 32 pixels, from the executable's resources.
// Read as PNG with the format's detection off, so that the image plugins are not
// asked (a third of the cost of loading it through QPixmap).
inline QIcon appIcon()
{
    QIcon icon;
    for (const char* path : {":/icons/maruclock-16.png", ":/icons/maruclock-32.png"}) {
        QImageReader reader(QString::fromLatin1(path), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace maruclock
