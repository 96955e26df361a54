#pragma once

#include "base/Font.h"

#include <QFont>

namespace maruclock {

// A font as the toolkit shows it, at its size clamped to what can be shown.
QFont toQFont(const Font& font);
// The toolkit's font as the settings hold it. A font sized in pixels has no point
// size: points <= 0.
Font fromQFont(const QFont& font);
// The same, with the point size a font sized in pixels comes out at on the screen.
Font fromScreenFont(const QFont& font);

} // namespace maruclock
