#pragma once
// What the screen's text looks like around painting on paper: the rows of a
// grabbed widget that hold text, and Qt's glyph engines dropped as a long
// pause drops them.

#include <QFontDatabase>
#include <QImage>
#include <QString>

namespace reportstest {

// The rows of the image holding dark (text) pixels.
inline int TextRows(const QImage& drawn) {
  int rows = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qGray(drawn.pixel(x, y)) < 96) {
        ++rows;
        break;
      }
  return rows;
}

// Qt drops the glyph engines that no font holds at the moment when its cache
// grows large or the list of fonts changes; a user who takes his time
// before an export or a print meets it with them gone. A font file added and
// taken away again makes Qt drop them now (the Chinese font the setup
// installs).
inline bool DropUnheldGlyphs() {
  if (QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) < 0)
    return false;
  return QFontDatabase::removeAllApplicationFonts();
}

}  // namespace reportstest
