/*
 * Answers which approval cells accept an edit and carries a changed tick over to the other cells
 * it affects. GridAuthSel reads the new value back from the grid, so the caller must store the
 * tick before calling it. Both it and the edit gate use the same row-lock test, and no state is
 * kept between calls.
 */
#include "doclist/ApprovalTicks.h"

#include <QStringList>

#include "grid/FlexGridModel.h"

namespace doclist {

namespace {

const QString kTickTrue = QStringLiteral("True");
const QString kTickFalse = QStringLiteral("False");

bool IsAuthKey(const QString& key) {
  static const QStringList keys{QStringLiteral("@authpass"), QStringLiteral("@authnopass"),
                                QStringLiteral("@authnote"), QStringLiteral("@authsubmit")};
  return keys.contains(key.toLower());
}

// A grid with no @IsLock column counts every row as unlocked.
bool RowLocked(const grid::FlexGridModel& g, int row) {
  const int lock = g.ColIndex(QStringLiteral("@IsLock"));
  return lock >= 0 && IsTicked(g.TextMatrix(row, lock));
}

// Ticking one of pass / not pass clears the other in that row.
void ClearOpposite(grid::FlexGridModel& g, int row, const QString& key) {
  const QString k = key.toLower();
  QString other;
  if (k == QLatin1String("@authpass")) other = QStringLiteral("@AuthNoPass");
  else if (k == QLatin1String("@authnopass")) other = QStringLiteral("@AuthPass");
  // For @AuthNote or @AuthSubmit there is no opposite, so -1 skips the write.
  const int c = other.isEmpty() ? -1 : g.ColIndex(other);
  if (c >= 0) g.setTextMatrix(row, c, kTickFalse);
}

}  // namespace

bool IsTicked(const QString& text) {
  const QString t = text.trimmed();
  return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") ||
         t == QLatin1String("1");
}

bool IsAuthCellEditable(const grid::FlexGridModel& grid, int row, const QString& columnKey) {
  if (row < grid.FixedRows() || row >= grid.Rows()) return false;
  return IsAuthKey(columnKey) && !RowLocked(grid, row);
}

void GridAuthSel(grid::FlexGridModel& grid, const QString& columnKey, int row, bool selectAllRow) {
  const int col = grid.ColIndex(columnKey);
  if (col < 0 || row < grid.FixedRows() || row >= grid.Rows()) return;
  const bool v = IsTicked(grid.TextMatrix(row, col));
  if (selectAllRow && row == grid.FixedRows()) {
    // Unticking spreads too, but leaves the opposite column alone. With data rows 1 to 4 and row 3
    // locked, ticking @AuthPass in row 1 sets rows 1, 2 and 4 and clears their @AuthNoPass.
    for (int r = row; r < grid.Rows(); ++r) {
      // A locked row keeps its approval: its cells cannot be edited either.
      if (r != row && RowLocked(grid, r)) continue;
      grid.setTextMatrix(r, col, v ? kTickTrue : kTickFalse);
      if (v) ClearOpposite(grid, r, columnKey);
    }
    return;
  }
  if (v) ClearOpposite(grid, row, columnKey);
}

// The match is exact; any other text leaves both flags false.
ApprovalView ApprovalViewOf(const QString& navigationText) {
  return {navigationText == QStringLiteral("未提交/未通过"),
          navigationText == QStringLiteral("等待办理") || navigationText == QStringLiteral("办理审结")};
}

}  // namespace doclist
