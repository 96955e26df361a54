#include "IniDocument.h"

#include "base/AsciiText.h"

#include <cstring>
#include <limits>

namespace maruclock {

namespace {

enum class LineKind { Other, Header, Key };

LineKind kindOf(std::string_view line)
{
    const std::string_view content = trimBlanks(line);
    if (content.size() >= 2 && content.front() == '[' && content.back() == ']')
        return LineKind::Header;
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return LineKind::Other;
    const auto equals = content.find('=');
    return equals != std::string_view::npos && equals > 0 ? LineKind::Key : LineKind::Other;
}

// Of a key line: the key, and the value as written.
std::string_view keyOf(std::string_view line)
{
    const std::string_view content = trimBlanks(line);
    return trimBlanks(content.substr(0, content.find('=')));
}

// Of a header line: the section's name.
std::string_view nameOf(std::string_view line)
{
    const std::string_view content = trimBlanks(line);
    return trimBlanks(content.substr(1, content.size() - 2));
}

std::string_view rawValueOf(std::string_view line)
{
    const std::string_view content = trimBlanks(line);
    return trimBlanks(content.substr(content.find('=') + 1));
}

} // namespace

IniDocument::IniDocument() : m_Sections(1) {}

IniDocument IniDocument::parse(std::string text)
{
    // Editors that save as UTF-8 may put a byte order mark first, some more than once.
    std::size_t marks = 0;
    while (text.compare(marks, 3, "\xEF\xBB\xBF") == 0)
        marks += 3;
    text.erase(0, marks);
    constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max() - 1;
    if (text.size() > kLargest)
        text.resize(kLargest);

    IniDocument doc;
    doc.m_EndsWithNewline = text.empty() || text.back() == '\n';
    if (!doc.m_EndsWithNewline)
        text.push_back('\n');

    // Carriage returns at a line's end belong to its line break (CR LF, or a
    // doubled CR from a careless conversion), so a saved file reads the same. They
    // are removed in place, and the headers and keys counted, so that the index
    // below is made at its final size.
    std::size_t written = 0;
    std::size_t headers = 0;
    std::size_t keys = 0;
    for (std::size_t read = 0; read < text.size();) {
        const std::size_t end = text.find('\n', read);
        std::size_t contentEnd = end;
        while (contentEnd > read && text[contentEnd - 1] == '\r')
            --contentEnd;
        const std::size_t length = contentEnd - read;
        if (written != read)
            std::memmove(text.data() + written, text.data() + read, length);
        switch (kindOf(std::string_view(text).substr(written, length))) {
        case LineKind::Header: ++headers; break;
        case LineKind::Key: ++keys; break;
        case LineKind::Other: break;
        }
        written += length;
        text[written++] = '\n';
        read = end + 1;
    }
    text.resize(written);

    doc.m_Sections.reserve(headers + 1);
    doc.m_Keys.reserve(keys);
    const auto spanOf = [&text](std::string_view part) {
        return Span{static_cast<std::uint32_t>(part.data() - text.data()), static_cast<std::uint32_t>(part.size())};
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t end = text.find('\n', offset);
        const std::string_view line = std::string_view(text).substr(offset, end - offset);
        switch (kindOf(line)) {
        case LineKind::Header:
            doc.m_Sections.push_back({spanOf(nameOf(line)), static_cast<std::uint32_t>(doc.m_Keys.size())});
            break;
        case LineKind::Key: doc.m_Keys.push_back(spanOf(keyOf(line))); break;
        case LineKind::Other: break;
        }
        offset = end + 1;
    }
    doc.m_Text = std::move(text);
    return doc;
}

std::pair<std::size_t, std::size_t> IniDocument::lineAt(std::size_t offset) const
{
    const std::size_t lineBreak = offset == 0 ? std::string::npos : m_Text.rfind('\n', offset - 1);
    return {lineBreak == std::string::npos ? 0 : lineBreak + 1, m_Text.find('\n', offset)};
}

std::string_view IniDocument::sectionName(std::size_t section) const
{
    return section == 0 ? kDefaultSection : textOf(m_Sections[section].name);
}

bool IniDocument::sectionIs(std::size_t section, std::string_view name) const
{
    if (section != 0 && m_Sections[section].name.length != name.size())
        return false;
    return equalsIgnoringAsciiCase(sectionName(section), name);
}

std::size_t IniDocument::keyEnd(std::size_t section) const
{
    return section + 1 < m_Sections.size() ? m_Sections[section + 1].firstKey : m_Keys.size();
}

std::size_t IniDocument::additionsAt(std::size_t section) const
{
    const std::size_t end = keyEnd(section);
    const Span anchor = end > m_Sections[section].firstKey ? m_Keys[end - 1] : m_Sections[section].name;
    return lineAt(anchor.offset).second + 1;
}

std::optional<IniDocument::Found> IniDocument::find(
    std::string_view section, std::string_view key, std::optional<std::size_t>* firstHeader) const
{
    for (std::size_t s = 0; s < m_Sections.size(); ++s) {
        if (!sectionIs(s, section))
            continue;
        if (firstHeader != nullptr && s != 0 && !*firstHeader)
            *firstHeader = s;
        const std::size_t end = keyEnd(s);
        for (std::size_t k = m_Sections[s].firstKey; k < end; ++k) {
            // The length first: a large file's many other keys cost a comparison each.
            if (m_Keys[k].length == key.size() && equalsIgnoringAsciiCase(textOf(m_Keys[k]), key))
                return Found{Found::Kind::Line, k, 0};
        }
        if (const auto added = m_Additions.find(s); added != m_Additions.end()) {
            for (std::size_t e = 0; e < added->second.size(); ++e) {
                if (equalsIgnoringAsciiCase(added->second[e].key, key))
                    return Found{Found::Kind::Addition, s, e};
            }
        }
    }
    for (std::size_t n = 0; n < m_NewSections.size(); ++n) {
        if (!equalsIgnoringAsciiCase(m_NewSections[n].name, section))
            continue;
        for (std::size_t e = 0; e < m_NewSections[n].entries.size(); ++e) {
            if (equalsIgnoringAsciiCase(m_NewSections[n].entries[e].key, key))
                return Found{Found::Kind::NewEntry, n, e};
        }
    }
    return std::nullopt;
}

bool IniDocument::endsInTextLine() const
{
    if (!m_NewSections.empty())
        return true;
    if (m_Text.empty())
        return false;
    const std::size_t lineBreak = m_Text.size() >= 2 ? m_Text.rfind('\n', m_Text.size() - 2) : std::string::npos;
    const std::size_t start = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    // Keys added to the last section go last when its last key (or header) is the
    // text's last line.
    const std::size_t last = m_Sections.size() - 1;
    if (m_Additions.contains(last) && additionsAt(last) == m_Text.size())
        return true;
    return !trimBlanks(std::string_view(m_Text).substr(start, m_Text.size() - 1 - start)).empty();
}

std::string IniDocument::serialize() const
{
    std::string text;
    text.reserve(m_Text.size());
    std::size_t copied = 0;
    const auto copyTo = [&](std::size_t offset) {
        text.append(m_Text, copied, offset - copied);
        copied = offset;
    };
    const auto writeEntry = [&text](const Entry& entry) {
        text += entry.key;
        text += '=';
        text += entry.rawValue;
        text += '\n';
    };
    // Changed lines and added keys, both in the text's order. A section's added
    // keys follow its last key line, so no changed line starts where they go.
    auto changed = m_Changed.begin();
    auto added = m_Additions.begin();
    while (changed != m_Changed.end() || added != m_Additions.end()) {
        const std::size_t changeAt = changed != m_Changed.end() ? m_Keys[changed->first].offset : std::string::npos;
        const std::size_t addAt = added != m_Additions.end() ? additionsAt(added->first) : std::string::npos;
        if (changeAt < addAt) {
            const auto [start, lineBreak] = lineAt(changeAt);
            copyTo(start);
            text += changed->second;
            text += '\n';
            copied = lineBreak + 1;
            ++changed;
        } else {
            copyTo(addAt);
            for (const Entry& entry : added->second)
                writeEntry(entry);
            ++added;
        }
    }
    copyTo(m_Text.size());
    for (const NewSection& section : m_NewSections) {
        if (section.blankLineBefore)
            text += '\n';
        text += '[';
        text += section.name;
        text += "]\n";
        for (const Entry& entry : section.entries)
            writeEntry(entry);
    }
    if (!m_EndsWithNewline && !text.empty())
        text.pop_back();
    return text;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const std::optional<Found> found = find(section, key);
    if (!found)
        return std::nullopt;
    switch (found->kind) {
    case Found::Kind::Line: {
        if (const auto change = m_Changed.find(found->index); change != m_Changed.end())
            return decodeValue(rawValueOf(change->second));
        const auto [start, lineBreak] = lineAt(m_Keys[found->index].offset);
        return decodeValue(rawValueOf(std::string_view(m_Text).substr(start, lineBreak - start)));
    }
    case Found::Kind::Addition: return decodeValue(m_Additions.at(found->index)[found->entry].rawValue);
    case Found::Kind::NewEntry: return decodeValue(m_NewSections[found->index].entries[found->entry].rawValue);
    }
    return std::nullopt;
}

void IniDocument::setValue(std::string_view section, std::string_view key, const std::string& value)
{
    std::string encoded = encodeValue(value);
    std::optional<std::size_t> firstHeader;
    if (const std::optional<Found> found = find(section, key, &firstHeader)) {
        switch (found->kind) {
        case Found::Kind::Line:
            m_Changed[found->index] = std::string(textOf(m_Keys[found->index])) + "=" + encoded;
            break;
        case Found::Kind::Addition: m_Additions[found->index][found->entry].rawValue = std::move(encoded); break;
        case Found::Kind::NewEntry: m_NewSections[found->index].entries[found->entry].rawValue = std::move(encoded); break;
        }
        return;
    }
    if (firstHeader) {
        m_Additions[*firstHeader].push_back({std::string(key), std::move(encoded)});
        return;
    }
    for (NewSection& existing : m_NewSections) {
        if (equalsIgnoringAsciiCase(existing.name, section)) {
            existing.entries.push_back({std::string(key), std::move(encoded)});
            return;
        }
    }
    // A blank line between the text before and the new section.
    const bool blankLineBefore = endsInTextLine();
    m_NewSections.push_back({std::string(section), blankLineBefore, {{std::string(key), std::move(encoded)}}});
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
