#include "IniDocument.h"

#include <algorithm>
#include <cstring>

namespace maruclock {

namespace {

// What names a header or key line: the section's name, or the key; trimmed.
struct LineName {
    std::string_view name;
    bool header;
};

std::optional<LineName> nameOfLine(std::string_view line)
{
    const std::string_view content = trimBlanks(line);
    if (content.size() >= 2 && content.front() == '[' && content.back() == ']')
        return LineName{trimBlanks(content.substr(1, content.size() - 2)), true};
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return std::nullopt;
    const auto equals = content.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return LineName{trimBlanks(content.substr(0, equals)), false};
}

} // namespace

IniDocument::NamedLine IniDocument::namedLine(std::size_t nameStart, std::size_t nameLength, bool header)
{
    return {static_cast<std::uint32_t>(nameStart), static_cast<std::uint32_t>(nameLength), header ? 1u : 0u};
}

IniDocument IniDocument::parse(std::string text)
{
    // Editors that save as UTF-8 may put a byte order mark first, some more than once.
    std::size_t marks = 0;
    while (text.compare(marks, 3, "\xEF\xBB\xBF") == 0)
        marks += 3;
    text.erase(0, marks);
    text.resize(std::min(text.size(), kMaxSettingsFileSize));

    IniDocument doc;
    doc.m_EndsWithNewline = text.empty() || text.back() == '\n';
    if (!doc.m_EndsWithNewline)
        text.push_back('\n');

    // Room for as many named lines as the text can hold (each takes at least three
    // bytes, as "a=" or "[]" and its line break) and the few a save adds, so that
    // the index never grows by copying: a vector that doubles would hold the index
    // of millions of keys twice over for a moment. What is never used of it costs
    // address space, not memory.
    constexpr std::size_t kRoomForAddedLines = 32;
    doc.m_Lines.reserve(text.size() / 3 + kRoomForAddedLines);

    // Carriage returns at a line's end belong to its line break (CR LF, or a
    // doubled CR from a careless conversion), so a saved file reads the same. They
    // are removed in place as the lines are indexed.
    std::size_t written = 0;
    for (std::size_t read = 0; read < text.size();) {
        const std::size_t end = text.find('\n', read);
        std::size_t contentEnd = end;
        while (contentEnd > read && text[contentEnd - 1] == '\r')
            --contentEnd;
        const std::size_t length = contentEnd - read;
        std::memmove(text.data() + written, text.data() + read, length);
        const std::string_view line = std::string_view(text).substr(written, length);
        if (const auto name = nameOfLine(line))
            doc.m_Lines.push_back(namedLine(written + static_cast<std::size_t>(name->name.data() - line.data()),
                name->name.size(), name->header));
        written += length;
        text[written++] = '\n';
        read = end + 1;
    }
    text.resize(written);
    doc.m_Text = std::move(text);
    return doc;
}

std::string IniDocument::serialize() const
{
    if (m_EndsWithNewline || m_Text.empty())
        return m_Text;
    return m_Text.substr(0, m_Text.size() - 1);
}

IniDocument::Place IniDocument::find(std::string_view section, std::string_view key) const
{
    // The lengths first: a large file's many other names cost a comparison each,
    // and the loop no call, even unoptimised.
    const std::size_t sectionLength = section.size();
    const std::size_t keyLength = key.size();
    const NamedLine* const lines = m_Lines.data();
    const std::size_t count = m_Lines.size();
    bool inSection = equalsIgnoringAsciiCase(section, kDefaultSection);
    std::optional<std::size_t> firstHeader; // of that name
    std::optional<std::size_t> addAfter;
    for (std::size_t i = 0; i < count; ++i) {
        const NamedLine& line = lines[i];
        if (line.header) {
            if (firstHeader && !addAfter)
                addAfter = i - 1; // the first section of that name ends here
            inSection = line.nameLength == sectionLength && hasName(line, section);
            if (inSection && !firstHeader)
                firstHeader = i;
        } else if (line.nameLength == keyLength && inSection && hasName(line, key)) {
            return {i, std::nullopt};
        }
    }
    if (firstHeader && !addAfter)
        addAfter = count - 1;
    return {std::nullopt, addAfter};
}

bool IniDocument::endsInTextLine() const
{
    const std::string_view text = std::string_view(m_Text).substr(0, m_Text.empty() ? 0 : m_Text.size() - 1);
    const std::size_t lineBreak = text.rfind('\n');
    return !trimBlanks(text.substr(lineBreak == std::string_view::npos ? 0 : lineBreak + 1)).empty();
}

void IniDocument::replaceText(std::size_t from, std::size_t to, std::string_view text, std::size_t firstAfter)
{
    m_Text.replace(from, to - from, text);
    // Unsigned arithmetic wraps, so a shorter text moves the lines after it back.
    const auto shift = static_cast<std::uint32_t>(text.size() - (to - from));
    for (std::size_t i = firstAfter; i < m_Lines.size(); ++i)
        m_Lines[i].nameStart += shift;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const std::optional<std::size_t> found = find(section, key).key;
    if (!found)
        return std::nullopt;
    const NamedLine& line = m_Lines[*found];
    const std::size_t equals = m_Text.find('=', line.nameStart + line.nameLength);
    const std::size_t lineBreak = m_Text.find('\n', equals);
    return decodeValue(trimBlanks(std::string_view(m_Text).substr(equals + 1, lineBreak - equals - 1)));
}

void IniDocument::setValue(std::string_view section, std::string_view key, const std::string& value)
{
    const std::string encoded = encodeValue(value);
    const Place place = find(section, key);
    if (const std::optional<std::size_t> found = place.key) {
        // The line becomes "key=value", with the key as it was written.
        NamedLine& line = m_Lines[*found];
        std::size_t start = line.nameStart;
        while (start > 0 && isBlank(m_Text[start - 1]))
            --start;
        replaceText(start, m_Text.find('\n', start), std::string(nameOf(line)) + "=" + encoded, *found + 1);
        line.nameStart = static_cast<std::uint32_t>(start);
        return;
    }
    const std::string added = std::string(key) + "=" + encoded + "\n";
    if (const std::optional<std::size_t> after = place.addAfter) {
        const std::size_t at = m_Text.find('\n', m_Lines[*after].nameStart) + 1;
        replaceText(at, at, added, *after + 1);
        m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(*after + 1), namedLine(at, key.size(), false));
        return;
    }
    // A new section, after a blank line when the text before ends in more than blanks.
    if (endsInTextLine())
        m_Text += '\n';
    m_Lines.push_back(namedLine(m_Text.size() + 1, section.size(), true));
    m_Text += "[" + std::string(section) + "]\n";
    m_Lines.push_back(namedLine(m_Text.size(), key.size(), false));
    m_Text += added;
}

std::string IniDocument::encodeValue(std::string_view value)
{
    std::string escaped;
    for (const char c : value) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += "\\\""; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        case '\0': escaped += "\\0"; break;
        default: escaped += c; break;
        }
    }
    const bool needsQuotes = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    return needsQuotes ? "\"" + escaped + "\"" : escaped;
}

std::string IniDocument::decodeValue(std::string_view raw)
{
    // Encoded values escape every double quote, so an unescaped one can only be
    // the closing quote of a quoted value.
    std::string value;
    const bool quoted = raw.starts_with('"');
    for (std::size_t i = quoted ? 1 : 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (quoted && c == '"' && i + 1 == raw.size())
            return value;
        if (c != '\\' || i + 1 == raw.size()) {
            value += c;
            continue;
        }
        switch (const char next = raw[++i]) {
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case '0': value += '\0'; break;
        default: value += next; break;
        }
    }
    // Not a well-formed quoted value: the opening quote is part of the text.
    return quoted ? '"' + value : value;
}

} // namespace maruclock
