#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maruclock {

// A hand-editable INI text: "[Section]" headers, "key=value" lines, and comment
// lines starting with ';' or '#'. Editing keeps every other line, comment and
// section as it was. Keys match without regard to ASCII case; the first of
// duplicate keys counts. Keys before any header belong to "General".
//
// Values are written raw unless they need quoting: backslash, control characters
// and double quotes are escaped, and a value with surrounding blanks is quoted, so
// every string reads back as written.
class IniDocument {
public:
    // The section of the keys before any header.
    static constexpr std::string_view kDefaultSection = "General";

    // An empty document.
    IniDocument();
    static IniDocument parse(std::string_view text);
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, const std::string& value);

    static std::string encodeValue(std::string_view value);
    static std::string decodeValue(std::string_view raw);

private:
    struct Line {
        std::string text;     // as in the file, updated when the value changes
        std::string key;      // empty for headers, comments and other lines
        std::string rawValue; // undecoded
    };
    struct Section {
        std::string name;
        std::vector<Line> lines; // the header line first, except for the preamble
    };

    Line* find(std::string_view section, std::string_view key);
    const Line* find(std::string_view section, std::string_view key) const;

    std::vector<Section> m_Sections; // never empty: [0] is the preamble before any header
    bool m_EndsWithNewline = true;
};

} // namespace maruclock
