#include "Translations.h"

#include "base/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace maruclock {

namespace {

// The program's translation into locale's language in folder: the one for its
// territory (maruclock_pt_BR.qm) before the one for the language (maruclock_pt.qm).
QString translationFile(const QLocale& locale, const QString& folder)
{
    const QString name = locale.name();
    for (const QString& suffix : {name, name.section(QLatin1Char('_'), 0, 0)}) {
        const QString file = QDir(folder).filePath(QStringLiteral("maruclock_%1.qm").arg(suffix));
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

std::string translateThroughQt(const char* context, const char* sourceText)
{
    return QCoreApplication::translate(context, sourceText).toStdString();
}

} // namespace

QString installedTranslationsFolder()
{
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MARUCLOCK_TRANSLATIONS_FROM_EXECUTABLE)));
}

UiLanguage chooseUiLanguage(const QLocale& locale, const QString& folder)
{
    const UiLanguage japanese{QLocale(QLocale::Japanese, QLocale::Japan), {}};
    // Under C and POSIX Qt still lists LANGUAGE's entries; gettext leaves them aside
    // there, and so does the program.
    if (locale.language() == QLocale::C)
        return japanese;
    for (const QString& name : locale.uiLanguages()) {
        const QLocale candidate(name);
        if (candidate.language() == QLocale::Japanese)
            return japanese;
        if (candidate.language() == QLocale::C)
            continue;
        if (QString file = translationFile(candidate, folder); !file.isEmpty())
            return {candidate, std::move(file)};
    }
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (QString file = translationFile(english, folder); !file.isEmpty())
        return {english, std::move(file)};
    // Without even the English translation the program can speak only Japanese.
    return japanese;
}

Translations::Translations(const QLocale& locale, const QString& folder)
    : m_Language(chooseUiLanguage(locale, folder))
{
    if (!m_Language.programTranslation.isEmpty() && m_Program.load(m_Language.programTranslation))
        QCoreApplication::installTranslator(&m_Program);
    // Qt's texts in the same language (qtbase_ja.qm for Japanese), tried from the
    // locale's full name down to the language alone.
    if (m_Qt.load(m_Language.locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_Qt);
    installTranslation(&translateThroughQt);
}

Translations::~Translations()
{
    installTranslation(nullptr);
    QCoreApplication::removeTranslator(&m_Qt);
    QCoreApplication::removeTranslator(&m_Program);
}

} // namespace maruclock
