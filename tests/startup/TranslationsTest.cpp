/*
 * Checks which language the program speaks under a given locale environment. Since the environment
 * belongs to a process, each table row runs the print_ui_language program with just that row's
 * locale variables and compares its three lines: the language, a text of Qt's and a text of the
 * program's own. The rows expect Japanese when nothing, C or POSIX is set, and English for a
 * language that has no translation. The last test asks chooseUiLanguage directly.
 */
#include "startup/widgets/Translations.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <string>

namespace maruclock::test {
namespace {

struct LocaleCase {
    const char* name;
    QStringList environment; // NAME=value; every other locale variable unset
    std::string language;    // as QLocale names it, without the territory
};

// What print_ui_language says under environment: language, colour picker title, menu text.
QStringList spokenUnder(const QStringList& environment)
{
    // The rest of the environment is passed on; only the locale variables are cleared, so the
    // machine's own settings cannot change a row's result.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    // The value is everything after the first '=', so it may contain further ones.
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(MARUCLOCK_PRINT_UI_LANGUAGE), {QStringLiteral(MARUCLOCK_BUILT_TRANSLATIONS)});
    // A probe that cannot start, takes over 30 seconds or reports an error gives an empty list,
    // which the caller's check for three lines turns into a failure.
    if (!probe.waitForFinished(30'000) || probe.exitCode() != 0)
        return {};
    // The output ends in a newline, and skipping empty parts drops the empty string after it.
    return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The locales need not exist on the machine: Qt reads the variables as they are.
const LocaleCase kLocaleCases[] = {
    {"nothing set", {}, "ja"},
    {"C", {"LANG=C"}, "ja"},
    {"C.UTF-8", {"LANG=C.UTF-8"}, "ja"},
    {"POSIX", {"LANG=POSIX"}, "ja"},
    {"LANGUAGE is left aside under C", {"LANG=C", "LANGUAGE=en_US:en"}, "ja"},
    {"Japanese", {"LANG=ja_JP.UTF-8"}, "ja"},
    {"American English", {"LANG=en_US.UTF-8"}, "en"},
    {"British English", {"LANG=en_GB.UTF-8"}, "en"},
    {"no translation of its own", {"LANG=de_DE.UTF-8"}, "en"},
    {"LANGUAGE before LANG", {"LANG=ja_JP.UTF-8", "LANGUAGE=en_US:en"}, "en"},
    {"LANGUAGE Japanese", {"LANG=en_US.UTF-8", "LANGUAGE=ja"}, "ja"},
    {"LANGUAGE's first that it has", {"LANG=fr_FR.UTF-8", "LANGUAGE=fr:ja:en"}, "ja"},
    {"LANGUAGE in its order", {"LANG=fr_FR.UTF-8", "LANGUAGE=fr:en:ja"}, "en"},
    {"LC_MESSAGES before LANG", {"LANG=ja_JP.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, "en"},
    {"LC_MESSAGES Japanese", {"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, "ja"},
    {"LC_MESSAGES POSIX", {"LANG=en_US.UTF-8", "LC_MESSAGES=POSIX"}, "ja"},
    {"LC_ALL before all", {"LC_ALL=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8", "LANG=ja_JP.UTF-8"}, "en"},
    {"LC_ALL C", {"LC_ALL=C", "LANG=en_US.UTF-8"}, "ja"},
};

TEST(TranslationsTest, TheLanguageFollowsTheLocaleAndQtsDialogsFollowIt)
{
    for (const LocaleCase& c : kLocaleCases) {
        const QStringList spoken = spokenUnder(c.environment);
        ASSERT_EQ(spoken.size(), 3) << c.name;
        // The locale's name includes the territory, so "ja_JP" is cut at the underscore to "ja".
        EXPECT_EQ(spoken[0].section(QLatin1Char('_'), 0, 0).toStdString(), c.language) << c.name;
        const bool japanese = c.language == std::string("ja");
        EXPECT_EQ(spoken[1].toStdString(), japanese ? "色を選択" : "Select Color") << c.name;
        EXPECT_EQ(spoken[2].toStdString(), japanese ? "設定" : "Settings") << c.name;
    }
}

TEST(TranslationsTest, WithoutTheEnglishTranslationEveryLocaleGetsJapanese)
{
    // The locale asks for English, but the folder does not exist, so Japanese is chosen. The
    // program's texts are written in Japanese, as "設定" above, and need no translation file then.
    const UiLanguage language = chooseUiLanguage(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("/nonexistent"));
    EXPECT_EQ(language.locale.language(), QLocale::Japanese);
    EXPECT_TRUE(language.programTranslation.isEmpty());
}

} // namespace
} // namespace maruclock::test
