/*
 * Turns keys and selection commands into cursor moves, edits and cell changes on a FlexGrid.
 * GridKeyEnter picks the next stop from the key of the current column and leaves stepping to the
 * next line to NextLine, which adds a row when the last one is current. The other functions work
 * independently of it and keep no state beyond the grid or control they are given. Columns are
 * looked up by key, so a layout may order them freely or lack some.
 */
#include "grid/mdlGridExKeys.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGrid.h"
#include "grid/GridHooks.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {

// Makes the column current, shows the cell and starts editing it.
void GoToColumn(FlexGrid& g, int c) {
  // The column must be current before EditCell, which takes no position of its own.
  g.setCol(c);
  g.ShowCell(g.Row(), c);
  g.EditCell();
}

bool HasVisibleColRight(const FlexGrid& g) {
  for (int c = g.Col() + 1; c < g.Cols(); ++c)
    if (!g.ColHidden(c)) return true;
  return false;
}

// The added row gets its goods line before the cursor enters it. Without a CLCode column right of
// column 0, the cursor steps down but no editor opens.
void NextLine(FlexGrid& g) {
  if (g.Row() == g.Rows() - 1) {
    g.setRows(g.Rows() + 1);
    g.setRowData(g.Rows() - 1, RowObjectData(GoodsLines().NewLine()));
  }
  g.setRow(g.Row() + 1);
  const int code = g.ColIndex(QStringLiteral("CLCode"));
  if (code > 0) GoToColumn(g, code);
}

core::Decimal ColSum(const FlexGrid& g, const QString& key, bool withSubtotals) {
  const int c = g.ColIndex(key);
  core::Decimal sum;
  if (c < 0) return sum;
  // With cells 2 and 3 and a subtotal row of 5, the sum is 5 without subtotals and 10 with them.
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (withSubtotals || !g.IsSubtotal(r)) sum += g.DecimalMatrix(r, c);
  return sum;
}

}  // namespace

void GridKeyEnter(FlexGrid& g, int mode) {
  if (mode == 2) {
    g.SendKey(Qt::Key_Right);
    return;
  }
  if (mode != 0 && mode != 1) return;
  // This test comes before the column keys, so Enter in the last visible column goes Home and one
  // row down, and adds no line.
  if (!HasVisibleColRight(g)) {
    g.SendKey(Qt::Key_Home);
    if (g.Row() != g.Rows() - 1) g.SendKey(Qt::Key_Down);
    return;
  }
  const QString key = g.ColKey(g.Col());
  if (key == QLatin1String("CLCode")) {
    const int amount = g.ColIndex(QStringLiteral("Amount"));
    if (amount > 0) GoToColumn(g, amount);
  } else if (key == QLatin1String("Amount")) {
    // Mode 1 stops at the price first. If the grid has no CJPrice column, the cursor stays where
    // it is.
    if (mode == 1) {
      const int price = g.ColIndex(QStringLiteral("CJPrice"));
      if (price > 0) GoToColumn(g, price);
    } else {
      NextLine(g);
    }
  } else if (key == QLatin1String("CJPrice")) {
    NextLine(g);
  } else {
    g.SendKey(Qt::Key_Right);
  }
}

void GridKeyPressEdit(QWidget* control, int keyCode, int shift) {
  auto* g = qobject_cast<FlexGrid*>(control);
  // Only Delete depends on the modifiers; Backspace clears with any of them. A control that is not
  // a FlexGrid is ignored.
  if (!g || !(keyCode == 8 || (keyCode == 46 && shift == 0))) return;
  g->EditCell();
  g->setEditText(QString());
}

void SelectAll(QWidget* control) {
  if (auto* g = qobject_cast<FlexGrid*>(control)) {
    // Both selection settings must be on, and a grid without data rows keeps its selection.
    if (g->AllowSelection() && g->AllowBigSelection() && HasDataRows(*g))
      g->Select(g->FixedRows(), g->FixedCols(), g->Rows() - 1, g->Cols() - 1);
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->selectAll();
  } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
    text->selectAll();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    plain->selectAll();
  }
}

bool SelectGridByCol(FlexGrid& g, const QString& mode, const QString& key) {
  const int c = g.ColIndex(key);
  if (c < 0) {
    core::mdlFile::WriteErrorLog(kGridModule, QStringLiteral("SelectGridByCol"), QString(),
                                 QStringLiteral("没有列 ") + key);
    return false;
  }
  const QString m = mode.toLower();
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    if (m == QLatin1String("selall")) {
      g.setTextMatrix(r, c, QStringLiteral("True"));
    } else if (m == QLatin1String("unselall")) {
      g.setTextMatrix(r, c, QStringLiteral("False"));
    } else if (m == QLatin1String("unsel")) {
      // The inverse needs a readable old value, unlike the other two modes. At the first
      // unreadable cell the loop stops, and the rows above it stay inverted.
      const std::optional<bool> on = TextBool(g.TextMatrix(r, c));
      if (!on) {
        core::mdlFile::WriteErrorLog(kGridModule, QStringLiteral("SelectGridByCol"), QString(),
                                     QStringLiteral("Type mismatch: row ") + QString::number(r));
        return false;
      }
      g.setTextMatrix(r, c, *on ? QStringLiteral("False") : QStringLiteral("True"));
    }
  }
  // A mode other than the three changes no cell and still returns true.
  return true;
}

core::Decimal GridColSumNoSubtotal(const FlexGrid& g, const QString& key) { return ColSum(g, key, false); }
core::Decimal GridColSum(const FlexGrid& g, const QString& key) { return ColSum(g, key, true); }

}  // namespace grid::mdlGridEx
