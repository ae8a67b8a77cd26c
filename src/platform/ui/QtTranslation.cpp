/*
 * Loads Qt's Chinese texts and installs them in the application object. One static pointer serves
 * both as the guard against a second installation and as the answer of QtTranslationInstalled().
 * The application object must exist first; without it the call returns false and can be repeated
 * later.
 */
#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {
QTranslator*& installed() {
  static QTranslator* translator = nullptr;
  return translator;
}
}  // namespace

bool InstallQtTranslation() {
  if (installed()) return true;
  if (!QCoreApplication::instance()) return false;
  // The application is the parent and so deletes the translator at its own end.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // qtbase_zh_CN holds the standard buttons and dialogs of the widgets.
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // The static pointer is still null here, so a later call tries again.
    delete translator;
    return false;
  }
  installed() = translator;
  return true;
}

bool QtTranslationInstalled() { return installed() != nullptr; }

}  // namespace platform
