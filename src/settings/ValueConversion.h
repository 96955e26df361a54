#pragma once

#include "base/Rounding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// How stored text becomes a field's value. Numbers are decimal, possibly with a
// fraction or an exponent; anything else cannot be converted and yields nothing, so
// the caller falls back to the key's default.
std::optional<double> parseNumber(std::string_view text);

// Any non-zero number is true; "true" and "false" (any case) are accepted as well,
// since people write them when editing the file by hand.
std::optional<bool> parseFlag(std::string_view text);

// Rounded half to even; empty when out of Int's range.
template <typename Int>
std::optional<Int> parseInteger(std::string_view text)
{
    const auto number = parseNumber(text);
    return number ? roundHalfEvenChecked<Int>(*number) : std::nullopt;
}

// Flags are stored as -1 (true) and 0 (false).
std::string formatFlag(bool value);

} // namespace maruclock
