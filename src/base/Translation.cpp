/*
 * Looks up user-visible texts through one program-wide function pointer and fills in their
 * arguments. While the pointer is null, translated returns the source text itself.
 */
#include "Translation.h"

namespace maruclock {

namespace {

Translation g_translation = nullptr;

} // namespace

void installTranslation(Translation translation)
{
    g_translation = translation;
}

std::string translated(const char* context, const char* sourceText)
{
    return g_translation != nullptr ? g_translation(context, sourceText) : std::string(sourceText);
}

std::string withArgument(std::string_view text, std::string_view argument)
{
    constexpr std::string_view kMarker = "%1";
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(kMarker); at != std::string_view::npos; at = text.find(kMarker, from)) {
        result.append(text.substr(from, at - from));
        result.append(argument);
        // The search resumes in text after the marker, so a "%1" inside argument is kept as it is
        // and cannot cause endless replacement.
        from = at + kMarker.size();
    }
    result.append(text.substr(from));
    return result;
}

} // namespace maruclock
