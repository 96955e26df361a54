#include "startup/widgets/Translations.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QCoreApplication>("startup_program_test"));

TEST(TranslationsTest, JapaneseLocaleTranslatesTheToolkitsDialogs)
{
    QTranslator* translator = installQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(translator, nullptr) << "qtbase_ja.qm not found; is qt6-translations-l10n installed?";
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), QStringLiteral("色を選択"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST(TranslationsTest, LocaleWithoutQtTranslationInstallsNothing)
{
    EXPECT_EQ(installQtTranslations(*qApp, QLocale(QLocale::Swahili, QLocale::Kenya)), nullptr);
}

} // namespace
} // namespace maruclock::test
