// The main function of the test executable of a folder with windows.
#include <QApplication>

#include "support/TestRegistry.h"

int main(int argc, char** argv) {
  return testsupport::RunRegisteredTests(argc, argv, [](int& n, char** args) -> std::unique_ptr<QCoreApplication> {
    auto app = std::make_unique<QApplication>(n, args);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    return app;
  });
}
