#pragma once

#include <string>
#include <string_view>

namespace maruclock {

// The user-visible texts of the toolkit-free code are written in Japanese, the
// program's own language, and reach the user in the language the program speaks
// through the translation installed here: the program installs Qt's at start. Until
// then, as in the tests of that code, each text is shown as written.
//
// Qt's lupdate reads translated() as QCoreApplication::translate and
// MARUCLOCK_TRANSLATE_NOOP as QT_TRANSLATE_NOOP (translations/lupdate-options), so
// both take a context and a text as string literals.
using Translation = std::string (*)(const char* context, const char* sourceText);

void installTranslation(Translation translation);

std::string translated(const char* context, const char* sourceText);

// text with every "%1" replaced by argument, as Qt's QString::arg writes a number
// into a translated text.
std::string withArgument(std::string_view text, std::string_view argument);

} // namespace maruclock

// Marks a text for translation where it is kept, for a translated() call elsewhere.
#define MARUCLOCK_TRANSLATE_NOOP(context, sourceText) sourceText
