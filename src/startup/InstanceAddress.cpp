/*
 * Derives a session bus name from the executable's name alone, so that separate starts under one
 * name reach the same address without sharing any state.
 */
#include "InstanceAddress.h"

#include <cstdint>
#include <cstdio>

namespace maruclock {

namespace {

// A bus name is at most 255 bytes.
constexpr std::size_t kMaxBusName = 255;

// Written out because the result must be the same in every process, which std::hash does not
// promise. The multiplication wraps modulo 2^64 by design.
std::string hashOf(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string busServiceName(const std::string& executableName)
{
    const std::string id = kApplicationId;
    if (executableName == "maruclock")
        return id;
    std::string element;
    for (std::size_t i = 0; i < executableName.size(); ++i) {
        const auto c = static_cast<unsigned char>(executableName[i]);
        // The underscore is escaped too, as _5F, so an escape cannot be confused with a literal
        // one. "2clock" becomes "_32clock".
        if (isAsciiAlnum(c) && !(i == 0 && c >= '0' && c <= '9')) {
            element += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02X", c);
            element += escaped;
        }
    }
    // The id has 29 bytes and the dot one, which leaves 225 for the element. As h is no
    // hexadecimal digit, "_h" cannot begin an escaped name.
    if (element.empty() || id.size() + 1 + element.size() > kMaxBusName)
        element = "_h" + hashOf(executableName);
    return id + "." + element;
}

} // namespace maruclock
