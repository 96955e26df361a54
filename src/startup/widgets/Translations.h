#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace maruclock {

// Installs Qt's own translations (qtbase) for locale into app, so the standard
// dialogs (the colour and font pickers among them) speak the desktop's language.
// Returns the installed translator, owned by app, or nullptr when Qt has no
// translation for the locale.
QTranslator* installQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

} // namespace maruclock
