#pragma once

class QWidget;

namespace maruclock {

// Keeps the window above all others, or lets it sink back among them; position,
// size, shape and window states stay as they are.
void setStaysOnTop(QWidget& window, bool onTop);

} // namespace maruclock
