#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace maruclock {

// The most bytes of one piece of outside text that a message shows.
inline constexpr std::size_t kMaxShownBytes = 256;

// Text from outside the program (an argument, a path, a name) as it may stand in a
// message of one line: control characters written as escapes (\n, \t, \x1b, \u0085),
// bytes that are not UTF-8 as \xHH, a backslash doubled so the escapes read back;
// and past kMaxShownBytes cut off, with the whole length: "aaaa...[131072 bytes]".
std::string messageText(std::string_view text);

} // namespace maruclock
