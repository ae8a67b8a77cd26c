// tvbath: the program's entry. The start-up road lives in core; this file only
// makes the application object and hands over.

#include <QApplication>

#include "core/mdlMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tvbath"));
  return core::mdlMain::Main();
}
