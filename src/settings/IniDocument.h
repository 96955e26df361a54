#pragma once

#include "base/AsciiText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maruclock {

// The largest settings text, in bytes: a larger file is not read, and a save that
// would make one is refused, so that whatever is written reads back.
inline constexpr std::size_t kMaxSettingsFileSize = 16 * 1024 * 1024;

// A hand-editable INI text: "[Section]" headers, "key=value" lines, and comment
// lines starting with ';' or '#'. The text is held as it is, line by line; editing
// rewrites or adds single lines and keeps every other line, comment and section as
// it was. Keys match without regard to ASCII case; the first of duplicate keys
// counts. Keys before any header belong to "General".
//
// Values are written raw unless they need quoting: backslash, control characters
// and double quotes are escaped, and a value with surrounding blanks is quoted, so
// every string reads back as written.
class IniDocument {
public:
    // The section of the keys before any header.
    static constexpr std::string_view kDefaultSection = "General";

    IniDocument() = default;
    // Of a text longer than kMaxSettingsFileSize only that many bytes are taken,
    // as the reader takes no more.
    static IniDocument parse(std::string text);
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, const std::string& value);

    static std::string encodeValue(std::string_view value);
    static std::string decodeValue(std::string_view raw);

private:
    // A header or key line, so that a lookup reads these alone and compares the
    // lengths first: a file of millions of other lines costs nothing more, and one
    // of millions of keys 8 bytes a key. The name is a section's or a key's, trimmed.
    struct NamedLine {
        std::uint32_t nameStart;       // in m_Text
        std::uint32_t nameLength : 31; // 32-bit offsets hold any text of the size taken
        std::uint32_t header : 1;
    };
    static NamedLine namedLine(std::size_t nameStart, std::size_t nameLength, bool header);

    std::string_view nameOf(const NamedLine& line) const
    {
        return std::string_view(m_Text).substr(line.nameStart, line.nameLength);
    }
    bool hasName(const NamedLine& line, std::string_view name) const
    {
        return equalsIgnoringAsciiCase(nameOf(line), name);
    }
    // Where a key is: its line, the first of that key in a section of that name.
    // Else where it goes: after the last line of the first section of that name
    // with a header (its last key, or the header); neither when no header has the
    // name.
    struct Place {
        std::optional<std::size_t> key;
        std::optional<std::size_t> addAfter;
    };
    Place find(std::string_view section, std::string_view key) const;
    // Puts text in place of m_Text's [from, to); the named lines from firstAfter on
    // move with the text after it.
    void replaceText(std::size_t from, std::size_t to, std::string_view text, std::size_t firstAfter);
    // The text's last line holds more than blanks.
    bool endsInTextLine() const;

    std::string m_Text; // every line ends in '\n' here, carriage returns removed
    std::vector<NamedLine> m_Lines; // in the text's order
    bool m_EndsWithNewline = true;
};

} // namespace maruclock
