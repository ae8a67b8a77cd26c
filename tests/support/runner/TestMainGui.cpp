// The main function of the test executable of a folder with windows.
#include <QApplication>
#include <QWidget>

#include "support/TestRegistry.h"

int main(int argc, char** argv) {
  return testsupport::RunRegisteredTests(argc, argv, [](int& n, char** args) -> std::unique_ptr<QCoreApplication> {
    auto app = std::make_unique<QApplication>(n, args);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    return app;
  }, [] {
    // A window a class left shown stays in the way of the classes after it.
    QStringList left;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return left;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        left << QStringLiteral("%1 \"%2\" (%3)").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(),
                                                      w->objectName());
    return left;
  });
}
