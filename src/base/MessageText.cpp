/*
 * Makes outside text fit for a one-line message. messageText walks the input one UTF-8 sequence at
 * a time, has shownCharacter escape whatever would not show plainly, and stops before the result
 * outgrows kMaxShownBytes.
 */
#include "MessageText.h"

#include "Utf8.h"

#include <algorithm>
#include <cstdio>

namespace maruclock {

namespace {

std::string escaped(const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One character, or one byte that is not part of a UTF-8 character, as shown.
std::string shownCharacter(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        switch (lead) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        case '\\':
            return "\\\\";
        default:
            if (lead < 0x20 || lead >= 0x7F)
                return escaped("\\x%02x", lead);
            return std::string(character);
        }
    }
    // The C1 controls, U+0080 to U+009F: 0xC2 0x80 to 0xC2 0x9F.
    const auto second = static_cast<unsigned char>(character[1]);
    // In this range the second byte equals the code point: 0xC2 0x85 is U+0085.
    if (lead == 0xC2 && second < 0xA0)
        return escaped("\\u%04x", second);
    return std::string(character);
}

} // namespace

std::string messageText(std::string_view text)
{
    std::string shown;
    for (std::string_view rest = text; !rest.empty();) {
        // A malformed sequence has length 0; taking one byte instead shows it as \xHH and keeps
        // the loop advancing.
        const std::size_t length = std::max<std::size_t>(utf8SequenceLength(rest), 1);
        const std::string piece = shownCharacter(rest.substr(0, length));
        // The limit counts escaped bytes and drops whole pieces, so no escape or character is
        // split. The suffix comes on top of the limit and gives the input's size, not the shown
        // one.
        if (shown.size() + piece.size() > kMaxShownBytes)
            return shown + "...[" + std::to_string(text.size()) + " bytes]";
        shown += piece;
        rest.remove_prefix(length);
    }
    return shown;
}

} // namespace maruclock
