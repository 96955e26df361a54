#include "IniDocument.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace maruclock {

IniDocument::IniDocument() : m_Sections(1) {}

IniDocument IniDocument::parse(std::string_view text)
{
    // Editors that save as UTF-8 may put a byte order mark first, some more than once.
    while (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    IniDocument doc;
    doc.m_EndsWithNewline = text.empty() || text.back() == '\n';
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view lineText = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Carriage returns at a line's end belong to its line break (CR LF, or a
        // doubled CR from a careless conversion), so a saved file reads the same.
        while (lineText.ends_with('\r'))
            lineText.remove_suffix(1);

        Line line{std::string(lineText), {}, {}};
        const std::string_view content = trimBlanks(lineText);
        if (content.starts_with('[') && content.ends_with(']') && content.size() >= 2) {
            doc.m_Sections.push_back({std::string(trimBlanks(content.substr(1, content.size() - 2))), {}});
        } else if (!content.empty() && content.front() != ';' && content.front() != '#') {
            const auto equals = content.find('=');
            if (equals != std::string_view::npos && equals > 0) {
                line.key = std::string(trimBlanks(content.substr(0, equals)));
                line.rawValue = std::string(trimBlanks(content.substr(equals + 1)));
            }
        }
        doc.m_Sections.back().lines.push_back(std::move(line));
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    std::string text;
    for (const Section& section : m_Sections) {
        for (const Line& line : section.lines) {
            text += line.text;
            text += '\n';
        }
    }
    if (!m_EndsWithNewline && !text.empty())
        text.pop_back();
    return text;
}

IniDocument::Line* IniDocument::find(std::string_view section, std::string_view key)
{
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        const bool inSection = i == 0 ? equalsIgnoringAsciiCase(section, kDefaultSection) : equalsIgnoringAsciiCase(m_Sections[i].name, section);
        if (!inSection)
            continue;
        for (Line& line : m_Sections[i].lines) {
            if (!line.key.empty() && equalsIgnoringAsciiCase(line.key, key))
                return &line;
        }
    }
    return nullptr;
}

const IniDocument::Line* IniDocument::find(std::string_view section, std::string_view key) const
{
    return const_cast<IniDocument*>(this)->find(section, key);
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    if (const Line* line = find(section, key))
        return decodeValue(line->rawValue);
    return std::nullopt;
}

void IniDocument::setValue(std::string_view section, std::string_view key, const std::string& value)
{
    const std::string encoded = encodeValue(value);
    if (Line* line = find(section, key)) {
        line->rawValue = encoded;
        line->text = line->key;
        line->text += '=';
        line->text += encoded;
        return;
    }

    auto target = std::find_if(m_Sections.begin() + 1, m_Sections.end(),
        [section](const Section& s) { return equalsIgnoringAsciiCase(s.name, section); });
    if (target == m_Sections.end()) {
        Section& last = m_Sections.back();
        if (!last.lines.empty() && !trimBlanks(last.lines.back().text).empty())
            last.lines.push_back({});
        m_Sections.push_back({std::string(section), {{"[" + std::string(section) + "]", {}, {}}}});
        target = m_Sections.end() - 1;
    }
    // After the section's last entry, so blank lines and comments that lead into
    // the next section stay where they are.
    auto position = target->lines.end();
    while (position != target->lines.begin() + 1 && std::prev(position)->key.empty())
        --position;
    if (target->lines.size() == 1)
        position = target->lines.end();
    target->lines.insert(position, {std::string(key) + "=" + encoded, std::string(key), encoded});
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
