#pragma once
// The checks of a goods bill's lines just before it is saved: rows without
// goods go, a line with goods and no quantity is refused, every line takes
// the bill's code, and the whole bill's stock is checked in the warehouses
// the kind moves it through (several lines of the same goods count together).

#include <QString>
#include <QStringList>

namespace bills {
class clsOrder;
}
namespace goods {
class LineGrid;
class clsMtl;
}

namespace billwindow {

struct LineCheckSettings {
  // 0: a line without quantity is named but no longer stops the save. The
  // stock-limit warnings show either way, and a stock the warehouse cannot
  // give (negative stock not allowed) refuses the bill either way.
  int autoCKTip = 1;
  QString defaultCK;  // the bar warehouse consumption leaves (DftCK)
  // The session's settings as the user set them.
  static LineCheckSettings Current();
};

struct LineCheckResult {
  bool ok = true;
  int row = -1;          // the refused row (or the one named without quantity), made current by the window
  QString message;       // the refusal
  QStringList warnings;  // stock-limit warnings to show when the save goes on
};

// The warning colour of a row whose stock leaves its limits.
inline constexpr int kStockWarnColour = 0xB58BFA;

// A line with neither a code nor a name (an input row left empty) is no
// line: it is removed from the grid before a bill is saved.
bool IsEmptyLine(const goods::clsMtl& line);
void DropEmptyLines(goods::LineGrid& grid);

// Checks (and tidies) the goods lines of `grid` for the bill `order` of the
// window's kind and rights id. Shows nothing.
LineCheckResult CheckGoodsLines(goods::LineGrid& grid, bills::clsOrder& order, int orderType, int msgID,
                                const LineCheckSettings& settings);

}  // namespace billwindow
