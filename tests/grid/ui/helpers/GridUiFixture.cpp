/*
 * Counts dark pixels in an image, switches a widget's font where that font is installed, and
 * resets the grid state together with two hooks.
 */
#include "grid/ui/helpers/GridUiFixture.h"

#include <QFontDatabase>
#include <QRect>
#include <QWidget>

#include "grid/helpers/GridFixture.h"
#include "grid/ui/GridUiHooks.h"
#include "grid/ui/PopGridForm.h"

namespace gridtest {


int DarkPixels(const QImage& img, const QRect& rect) {
  int n = 0;
  // QRect's bottom() and right() are inclusive, so the loops use <=.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (qGray(img.pixel(x, y)) < 110) ++n;
  return n;
}

void UseCjkFont(QWidget& w) {
  if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
    w.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
}

void ResetGridUiState() {
  ResetGridState();
  grid::SetPopParmsHook({});
  grid::SetPopGridShow({});
}

}  // namespace gridtest
