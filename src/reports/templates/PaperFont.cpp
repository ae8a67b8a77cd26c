#include "reports/templates/PaperFont.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

namespace reports {

namespace {
// The resolution the program's windows lay their fonts out at; 0 without a screen.
int screenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchY()) : 0;
}
}  // namespace

QFont DeviceFont(QFont font, const QPaintDevice* device) {
  if (!device || device->logicalDpiY() != screenDpi())
    // The style strategy is part of the key Qt finds engines by, and outlines
    // are what paper wants anyway.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::ForceOutline));
  return font;
}

}  // namespace reports
