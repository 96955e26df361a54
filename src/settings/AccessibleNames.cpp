/*
 * Joins a caption or translated word with the value passed in, part by part; the countdown name
 * instead puts its number into a translated pattern, so a translation can move it.
 */
#include "AccessibleNames.h"

#include "base/Translation.h"

#include <charconv>
#include <cstdio>

namespace maruclock {

std::string colourCode(Colour colour)
{
    // Seven characters and the terminating null; each part is padded to two digits, so red 255,
    // green 128, blue 0 gives #FF8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", redOf(colour), greenOf(colour), blueOf(colour));
    return text;
}

std::string swatchName(std::string_view caption, Colour colour)
{
    std::string name(caption);
    name += ' ';
    name += colourCode(colour);
    return name;
}

std::string fontSampleName(const Font& font)
{
    std::string name = translated("AccessibleNames", "フォント");
    if (!font.family.empty())
        name += ' ' + font.family;
    // The shortest form, whatever the locale: 10.5 stays 10.5, 13 is not 13.0.
    char points[32];
    const auto written = std::to_chars(points, points + sizeof points, shownPoints(font.points));
    name += ' ';
    // to_chars writes no terminating null, so the end it returns bounds the text.
    name.append(points, written.ptr);
    if (font.bold)
        name += ' ' + translated("AccessibleNames", "太字");
    if (font.italic)
        name += ' ' + translated("AccessibleNames", "斜体");
    return name;
}

std::string countdownBarName(std::size_t index)
{
    //: The countdown scroll bar %1 (1 to 3), after its frame's caption.
    return withArgument(translated("AccessibleNames", "タイマー%1(分)"), std::to_string(index + 1));
}

} // namespace maruclock
