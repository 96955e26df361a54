#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace maruclock {

// The language the program speaks: the user's first language that it has, from the
// locale's UI languages (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG, as Qt reads
// them). Japanese, the language its texts are written in, for a Japanese locale
// and for C and POSIX; English for a language it has no translation for.
struct UiLanguage {
    QLocale locale;
    // The compiled translation (.qm) of the program's texts; empty for Japanese.
    QString programTranslation;
};

// Where the executable's translations lie, beside it as installed (and in the build
// tree): <prefix>/share/maruclock/translations for <prefix>/bin/maruclock.
QString installedTranslationsFolder();

// The language for locale, with the translations (maruclock_<language>.qm) in folder.
UiLanguage chooseUiLanguage(const QLocale& locale, const QString& folder);

// While it lives, the program's texts and Qt's own (the colour and font pickers,
// the standard buttons) are translated into the language chosen for a locale, and
// so are the texts of the toolkit-free code. Made after the application object and
// gone before it.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale::system(), const QString& folder = installedTranslationsFolder());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    const UiLanguage& language() const { return m_Language; }

private:
    UiLanguage m_Language;
    QTranslator m_Program;
    QTranslator m_Qt;
};

} // namespace maruclock
