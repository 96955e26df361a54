#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace maruclock {

// Every real-to-integer conversion of the clock rounds to the nearest integer,
// ties to the even one (472.5 -> 472, 11.5 -> 12). std::nearbyint does exactly
// that under the default floating-point environment, which the program never changes.
inline std::int64_t roundHalfEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// roundHalfEven for values that come from outside (a settings file): empty when the
// value is not finite or its rounded value does not fit Int.
template <typename Int>
std::optional<Int> roundHalfEvenChecked(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min())
        || rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

// Integer halving truncates toward zero: half(-3) == -1.
constexpr std::int64_t half(std::int64_t value)
{
    return value / 2;
}

} // namespace maruclock
