/*
 * Makes French (France) the default locale and hands Qt's own French texts to the application.
 */
#include "shell/environment.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace drf::shell {

void installFrenchEnvironment(QApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(&application);
    // When no translation loads, nothing is installed; the application still owns the translator.
    if (translator->load(QLocale(QLocale::French), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace drf::shell
