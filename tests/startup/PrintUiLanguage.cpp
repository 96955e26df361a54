// Prints what the program would speak under this process's locale environment,
// one line each: the language chosen, Qt's title of its colour picker and the
// program's text of the popup menu's first item.
//
//   print_ui_language TRANSLATIONS_FOLDER
#include "base/Translation.h"
#include "startup/widgets/Translations.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const maruclock::Translations translations(QLocale::system(), QString::fromLocal8Bit(argv[1]));
    std::printf("%s\n%s\n%s\n", qPrintable(translations.language().locale.name()),
        qPrintable(QCoreApplication::translate("QColorDialog", "Select Color")),
        maruclock::translated("MenuModel", "設定").c_str());
    return 0;
}
