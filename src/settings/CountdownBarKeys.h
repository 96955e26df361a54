#pragma once

namespace maruclock {

// The keys a countdown scroll bar answers. The bar is horizontal: its minimum is on
// the left, and "up" means a longer countdown.
enum class CountdownBarKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// Every step of a countdown bar, by a key, an arrow or a click in the trough, is one
// minute: a page is a step, so that every length can be reached from either side.
inline constexpr int kCountdownBarStep = 1;

// Where a countdown bar standing at position (0..60) goes when key is pressed:
// Left, Down and Page Down one minute shorter, Right, Up and Page Up one minute
// longer, Home to 0 and End to 60; always within 0..60. A click in the trough right
// of the thumb steps as Page Up does, left of it as Page Down.
int positionAfterKey(CountdownBarKey key, int position);

} // namespace maruclock
