/*
 * Sets, clears or inverts a check column over the data rows, and adds up a column by its key. The
 * two public sums share one helper and differ only in whether subtotal rows count.
 */
#include "grid/mdlGridExSelect.h"

#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

core::Decimal ColSum(const FlexGridModel& g, const QString& key, bool withSubtotals) {
  const int c = g.ColIndex(key);
  core::Decimal sum;
  // An unknown key gives 0, which a caller cannot tell from a real sum of 0.
  if (c < 0) return sum;
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (withSubtotals || !g.IsSubtotal(r)) sum += g.DecimalMatrix(r, c);
  return sum;
}

}  // namespace

bool SelectGridByCol(FlexGridModel& g, const QString& mode, const QString& key) {
  const int c = g.ColIndex(key);
  if (c < 0) {
    GridLog().Error(QStringLiteral("SelectGridByCol"), QString(),
                                 QStringLiteral("没有列 ") + key);
    return false;
  }
  // A word other than the three modes changes no cell and still returns true.
  const QString m = mode.toLower();
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    if (m == QLatin1String("selall")) {
      g.setTextMatrix(r, c, QStringLiteral("True"));
    } else if (m == QLatin1String("unselall")) {
      g.setTextMatrix(r, c, QStringLiteral("False"));
    } else if (m == QLatin1String("unsel")) {
      // Inverting needs the old value, so it is the one mode that can fail on a cell. It stops
      // there, and the rows above stay inverted.
      const std::optional<bool> on = TextBool(g.TextMatrix(r, c));
      if (!on) {
        GridLog().Error(QStringLiteral("SelectGridByCol"), QString(),
                                     QStringLiteral("Type mismatch: row ") + QString::number(r));
        return false;
      }
      g.setTextMatrix(r, c, *on ? QStringLiteral("False") : QStringLiteral("True"));
    }
  }
  return true;
}

core::Decimal GridColSumNoSubtotal(const FlexGridModel& g, const QString& key) { return ColSum(g, key, false); }
core::Decimal GridColSum(const FlexGridModel& g, const QString& key) { return ColSum(g, key, true); }

}  // namespace grid::mdlGridEx
