#include "ValueConversion.h"

#include "base/AsciiText.h"

#include <charconv>
#include <cmath>

namespace maruclock {

std::optional<double> parseNumber(std::string_view text)
{
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    // Whole numbers, nearly all that is stored, are read without the floating-point
    // reader: its code would stay resident for them (128 KiB of the C++ library).
    long long whole = 0;
    if (const auto [stop, error] = std::from_chars(text.data(), end, whole); error == std::errc{} && stop == end)
        return static_cast<double>(whole);
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view text)
{
    if (equalsIgnoringAsciiCase(trimBlanks(text), "true"))
        return true;
    if (equalsIgnoringAsciiCase(trimBlanks(text), "false"))
        return false;
    const auto number = parseNumber(text);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

std::string formatFlag(bool value)
{
    return value ? "-1" : "0";
}

} // namespace maruclock
