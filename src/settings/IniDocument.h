#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
//
// Memory: the text itself, plus 8 bytes per key line and 12 per section header;
// blank lines, comments and other lines cost nothing beyond their text. Texts of
// up to 4 GiB are taken.
class IniDocument {
public:
    // The section of the keys before any header.
    static constexpr std::string_view kDefaultSection = "General";

    // An empty document.
    IniDocument();
    static IniDocument parse(std::string text);
    std::string serialize() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, const std::string& value);

    static std::string encodeValue(std::string_view value);
    static std::string decodeValue(std::string_view raw);

private:
    // A key, or a section's name, in m_Text: kept trimmed, so that a lookup
    // compares it at once.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // [0] is the part before any header, whose name is not in the text.
    struct Section {
        Span name;
        std::uint32_t firstKey = 0; // index in m_Keys of its first key line
    };
    struct Entry {
        std::string key;
        std::string rawValue; // encoded
    };
    // Sections that were not in the text, written after it.
    struct NewSection {
        std::string name;
        bool blankLineBefore = false;
        std::vector<Entry> entries;
    };
    // Where a key is: a key line of the text, a key added to a section of the
    // text, or an entry of a new section.
    struct Found {
        enum class Kind { Line, Addition, NewEntry } kind;
        std::size_t index; // in m_Keys; the section, in m_Additions; or in m_NewSections
        std::size_t entry; // in the added keys or the new section's entries
    };

    std::string_view textOf(Span span) const { return std::string_view(m_Text).substr(span.offset, span.length); }
    // The line of m_Text that holds offset: where it starts, and where its line break is.
    std::pair<std::size_t, std::size_t> lineAt(std::size_t offset) const;
    std::string_view sectionName(std::size_t section) const;
    bool sectionIs(std::size_t section, std::string_view name) const;
    std::size_t keyEnd(std::size_t section) const;
    // Where the keys added to a section go in the text: after its last key line, or
    // after its header when it has none.
    std::size_t additionsAt(std::size_t section) const;
    // firstHeader, when given, is set to the first section of that name with a
    // header in the text, where a key not found would be added.
    std::optional<Found> find(std::string_view section, std::string_view key,
        std::optional<std::size_t>* firstHeader = nullptr) const;
    // The document's last line, as it would be written, holds more than blanks.
    bool endsInTextLine() const;

    std::string m_Text;              // every line ends in '\n' here, carriage returns removed
    std::vector<Section> m_Sections; // never empty
    std::vector<Span> m_Keys;        // the key lines, in the text's order
    std::map<std::size_t, std::string> m_Changed; // key line index -> its new line
    std::map<std::size_t, std::vector<Entry>> m_Additions; // section index -> keys added to it
    std::vector<NewSection> m_NewSections;
    bool m_EndsWithNewline = true;
};

} // namespace maruclock
