#pragma once
// What the grid's window tests share beside the databases of
// grid/helpers/GridFixture.h: pixels of a rendered grid, the CJK font of the
// screenshots, and the window hooks reset between tests.

#include <QImage>

class QRect;
class QWidget;

namespace gridtest {

// Pixels darker than grey 110 inside the rectangle (drawn text and lines).
int DarkPixels(const QImage& img, const QRect& rect);
// The CJK font of the screenshots when it is installed.
void UseCjkFont(QWidget& w);
// ResetGridState and the window hooks (parameter pop-up, pop-up grids, and
// toolbar pictures that draw nothing).
void ResetGridUiState();

}  // namespace gridtest
