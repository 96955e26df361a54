#include "ValueConversion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace maruclock {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<double> parseNumber(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view text)
{
    if (equalsIgnoringCase(trimmed(text), "true"))
        return true;
    if (equalsIgnoringCase(trimmed(text), "false"))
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
