#pragma once

#include "startup/widgets/Translations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <ostream>

namespace maruclock::test {

// A language the program speaks, reached from a locale as the program reaches it.
struct SpokenLanguage {
    const char* name;
    QLocale locale;
    bool english;
};

inline const SpokenLanguage kSpokenLanguages[] = {
    {"C", QLocale::c(), false},
    {"Japanese", QLocale(QLocale::Japanese, QLocale::Japan), false},
    {"English", QLocale(QLocale::English, QLocale::UnitedStates), true},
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
    bool english() const { return GetParam().english; }
    // The described text, or its English translation.
    QString spoken(const char* japanese, const char* english) const
    {
        return QString::fromUtf8(GetParam().english ? english : japanese);
    }

    const Translations translations{GetParam().locale, QStringLiteral(MARUCLOCK_BUILT_TRANSLATIONS)};
};

} // namespace maruclock::test
