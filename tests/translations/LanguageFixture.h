#pragma once

#include "startup/widgets/Translations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <ostream>
#include <string>

namespace maruclock::test {

// A language the program speaks, reached from a locale as the program reaches it.
struct SpokenLanguage {
    std::string name;
    QLocale locale;
};

inline void PrintTo(const SpokenLanguage& language, std::ostream* out)
{
    *out << language.name;
}

inline std::string languageName(const ::testing::TestParamInfo<SpokenLanguage>& info)
{
    return info.param.name;
}

// The program's translations, from the build tree, for the test's language.
class LanguageTest : public ::testing::TestWithParam<SpokenLanguage> {
protected:
    const Translations translations{GetParam().locale, QStringLiteral(MARUCLOCK_BUILT_TRANSLATIONS)};
};

} // namespace maruclock::test
