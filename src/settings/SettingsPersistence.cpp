/*
 * Moves the settings between a text store and a StoredSettings. Reading starts from the defaults
 * and replaces a field only when its key holds convertible text; writing formats each field under
 * its key. Both go through forEachStoredValue, which hands the visitor each field with its own
 * type, so the conversion is chosen at compile time.
 */
#include "SettingsPersistence.h"

#include "ValueConversion.h"

#include <optional>
#include <string>
#include <type_traits>

namespace maruclock {

namespace {

// Calls visit(key, field) for the seventeen values in store order, the order of
// every read and every write.
template <typename Values, typename Visitor>
void forEachStoredValue(Values& v, Visitor&& visit)
{
    visit("Round", v.Round);
    visit("TopMost", v.TopMost);
    visit("EdgeColor", v.clock.EdgeColor);
    visit("BackColor", v.clock.BackColor);
    visit("ForeColor", v.clock.ForeColor);
    visit("HourColor", v.clock.HourColor);
    visit("MinColor", v.clock.MinColor);
    visit("SecColor", v.clock.SecColor);
    visit("FontName", v.clock.FontName);
    visit("FontSize", v.clock.FontSize);
    visit("FontBold", v.clock.FontBold);
    visit("FontItalic", v.clock.FontItalic);
    visit("Timer1", v.clock.Timer1);
    visit("Timer2", v.clock.Timer2);
    visit("Timer3", v.clock.Timer3);
    visit("Caption", v.clock.Caption);
    visit("Beep", v.clock.Beep);
}

template <typename Field>
std::optional<Field> parseField(const std::string& text)
{
    // Flags need their own branch because parseFlag also takes "true" and "false", which
    // parseInteger turns down. Strings are taken as they are, so stored empty text replaces a
    // default.
    if constexpr (std::is_same_v<Field, bool>)
        return parseFlag(text);
    else if constexpr (std::is_same_v<Field, std::string>)
        return text;
    else
        return parseInteger<Field>(text);
}

template <typename Field>
std::string formatField(const Field& value)
{
    // std::to_string would turn true into "1", while flags are stored as "-1".
    if constexpr (std::is_same_v<Field, bool>)
        return formatFlag(value);
    else if constexpr (std::is_same_v<Field, std::string>)
        return value;
    else
        return std::to_string(value);
}

} // namespace

StoredSettings defaultSettings(const InitialFont& initialFont)
{
    // Round and TopMost keep their member initialisers; only the font settings and the caption are
    // filled in here.
    StoredSettings values;
    values.clock.FontName = initialFont.name;
    // An initial size beyond any font is not a size; fall back to a common one.
    values.clock.FontSize = roundHalfEvenChecked<std::int32_t>(initialFont.pointSize).value_or(9);
    values.clock.FontBold = initialFont.bold;
    values.clock.FontItalic = initialFont.italic;
    values.clock.Caption = kDefaultCaption;
    return values;
}

StoredSettings readAllSettings(const SettingsStore& store, const InitialFont& initialFont)
{
    StoredSettings values = defaultSettings(initialFont);
    forEachStoredValue(values, [&store](const char* key, auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        // A key without text, or text such as "abc" for a number, leaves the default already in
        // the field.
        if (const auto text = store.readText(key)) {
            if (auto parsed = parseField<Field>(*text))
                field = std::move(*parsed);
        }
    });
    return values;
}

void writeAllSettings(SettingsStore& store, const StoredSettings& values)
{
    // Values is deduced as const here, so one key list serves both reading and writing.
    forEachStoredValue(values, [&store](const char* key, const auto& field) {
        store.writeText(key, formatField(field));
    });
}

} // namespace maruclock
