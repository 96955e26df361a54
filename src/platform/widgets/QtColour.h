#pragma once

#include "base/Colour.h"

#include <QColor>

namespace maruclock {

// 0x00BBGGRR to an opaque QColor and back; the top byte is ignored.
inline QColor toQColor(Colour colour)
{
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

inline Colour fromQColor(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace maruclock
