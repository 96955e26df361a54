#include "StoredSettings.h"

#include "ValueConversion.h"

#include <optional>
#include <string>
#include <type_traits>

namespace maruclock {

namespace {

// Calls visit(key, field) for the seventeen values in store order, the order of
// every read and every write. The one place that names the keys.
template <typename Values, typename Visitor>
void forEachStoredValue(Values& v, Visitor&& visit)
{
    visit("Round", v.round);
    visit("TopMost", v.topMost);
    visit("EdgeColor", v.clock.colours.edge);
    visit("BackColor", v.clock.colours.back);
    visit("ForeColor", v.clock.colours.fore);
    visit("HourColor", v.clock.colours.hourHand);
    visit("MinColor", v.clock.colours.minuteHand);
    visit("SecColor", v.clock.colours.secondHand);
    visit("FontName", v.clock.font.family);
    visit("FontSize", v.clock.font.points);
    visit("FontBold", v.clock.font.bold);
    visit("FontItalic", v.clock.font.italic);
    visit("Timer1", v.clock.countdownMinutes[0]);
    visit("Timer2", v.clock.countdownMinutes[1]);
    visit("Timer3", v.clock.countdownMinutes[2]);
    visit("Caption", v.clock.alarmText);
    visit("Beep", v.clock.hourlyChime);
}

// The one real field is the font size, held as a real because the dialog edits
// fractions, and stored as whole points.
template <typename Field>
void parseInto(const std::string& text, Field& field)
{
    if constexpr (std::is_same_v<Field, bool>) {
        if (const auto flag = parseFlag(text))
            field = *flag;
    } else if constexpr (std::is_same_v<Field, std::string>) {
        field = text;
    } else if constexpr (std::is_same_v<Field, double>) {
        if (const auto points = parseInteger<std::int32_t>(text))
            field = *points;
    } else {
        if (const auto number = parseInteger<Field>(text))
            field = *number;
    }
}

template <typename Field>
std::string format(const Field& value)
{
    if constexpr (std::is_same_v<Field, bool>)
        return formatFlag(value);
    else if constexpr (std::is_same_v<Field, std::string>)
        return value;
    else if constexpr (std::is_same_v<Field, double>)
        return std::to_string(wholePoints(value, 0));
    else
        return std::to_string(value);
}

} // namespace

std::int32_t wholePoints(double points, std::int32_t fallback)
{
    return roundHalfEvenChecked<std::int32_t>(points).value_or(fallback);
}

StoredSettings defaultSettings(const Font& initialFont)
{
    StoredSettings values;
    values.clock.font = initialFont;
    // An initial size beyond any font is not a size; fall back to a common one.
    values.clock.font.points = wholePoints(initialFont.points, 9);
    values.clock.alarmText = translated("StoredSettings", kDefaultAlarmText);
    return values;
}

StoredSettings readAllSettings(const SettingsStore& store, const Font& initialFont)
{
    StoredSettings values = defaultSettings(initialFont);
    forEachStoredValue(values, [&store](const char* key, auto&& field) {
        if (const auto text = store.readText(key))
            parseInto(*text, field);
    });
    return values;
}

void writeAllSettings(SettingsStore& store, const StoredSettings& values)
{
    forEachStoredValue(values, [&store](const char* key, const auto& field) {
        store.writeText(key, format(field));
    });
}

} // namespace maruclock
