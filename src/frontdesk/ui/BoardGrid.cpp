#include "frontdesk/ui/BoardGrid.h"

#include <QFrame>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTableView>

#include "grid/ui/FlexGrid.h"

namespace frontdesk {

namespace {
// The program's style, with grid lines in the colour of the view's empty
// area: the cells without a tile keep that colour too, so nothing frames them.
class TileGridStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_Table_GridLineColor) {
      const QPalette palette = widget ? widget->palette() : option ? option->palette : QPalette();
      return int(palette.color(QPalette::Base).rgba());
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
}  // namespace

void InitBoardGrid(grid::FlexGrid& tiles, int rowHeightMin) {
  tiles.setFixedRows(0);
  tiles.setFixedCols(0);
  tiles.setRows(0);
  tiles.setWordWrap(true);
  tiles.setRowHeightMin(rowHeightMin);
  if (QTableView* view = tiles.view()) {
    view->setFrameShape(QFrame::NoFrame);
    // A style sheet would do the same but fix the view's font as it is
    // now; the tile font is set later.
    auto* style = new TileGridStyle;
    style->setParent(view);
    view->setStyle(style);
  }
}

}  // namespace frontdesk
