// tvbath: the program's entry. The start-up road lives in the application
// library; this file only makes the application object and hands over.

#include <QApplication>

#include "app/mdlMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tvbath"));
  return app::mdlMain::Main();
}
