/*
 * Loads Qt's Russian texts from Qt's own translations folder and installs them in the application.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zunt {

bool LoadQtTranslations(QCoreApplication& app) {
  // The application owns the translator, which must outlive this function: installing it does not
  // copy its texts.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Otherwise the unused object would stay with the application until its end.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace zunt
