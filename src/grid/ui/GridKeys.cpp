/*
 * Implements shared key behaviour on top of the grid's own commands. GridKeyEnter picks the next
 * cell from the key of the current column and either jumps there, which opens the editor, or sends
 * an ordinary navigation key. NextLine appends a row only when the cursor stands on the last one.
 */
#include "grid/ui/GridKeys.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "grid/GridHooks.h"
#include "grid/GridUtil.h"
#include "grid/ui/FlexGrid.h"

namespace grid::mdlGridEx {

namespace {

// Makes the column current, shows the cell and starts editing it.
void GoToColumn(FlexGrid& g, int c) {
  g.setCol(c);
  g.ShowCell(g.Row(), c);
  g.EditCell();
}

bool HasVisibleColRight(const FlexGrid& g) {
  for (int c = g.Col() + 1; c < g.Cols(); ++c)
    if (!g.ColHidden(c)) return true;
  return false;
}

void NextLine(FlexGrid& g) {
  if (g.Row() == g.Rows() - 1) {
    // Checked before the row is added, so a missing service leaves the grid and the cursor as they
    // were.
    if (!RequireGoodsLines()) return;
    g.setRows(g.Rows() + 1);
    g.setRowData(g.Rows() - 1, RowObjectData(GoodsLines().NewLine()));
  }
  g.setRow(g.Row() + 1);
  // Without a code column, or with it at index 0, only the row changes and no editor opens.
  const int code = g.ColIndex(QStringLiteral("CLCode"));
  if (code > 0) GoToColumn(g, code);
}

}  // namespace

void GridKeyEnter(FlexGrid& g, int mode) {
  if (mode == 2) {
    g.SendKey(Qt::Key_Right);
    return;
  }
  // Any mode other than 0, 1 and 2 does nothing.
  if (mode != 0 && mode != 1) return;
  // This comes before the column rules: in the last visible column Enter goes to the start of the
  // next row whatever the column's key, and on the last row it stays there without adding a line.
  if (!HasVisibleColRight(g)) {
    g.SendKey(Qt::Key_Home);
    if (g.Row() != g.Rows() - 1) g.SendKey(Qt::Key_Down);
    return;
  }
  const QString key = g.ColKey(g.Col());
  // The jumps go by column key, so they work in whatever order the columns stand. If the target
  // column is missing, Enter does nothing.
  if (key == QLatin1String("CLCode")) {
    const int amount = g.ColIndex(QStringLiteral("Amount"));
    if (amount > 0) GoToColumn(g, amount);
  } else if (key == QLatin1String("Amount")) {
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
  // Backspace counts with any modifier, Delete only with none; a control that isn't a FlexGrid is
  // ignored.
  if (!g || !(keyCode == 8 || (keyCode == 46 && shift == 0))) return;
  g->EditCell();
  g->setEditText(QString());
}

// Tries each supported control type in turn; other controls, and a null pointer, are left alone.
void SelectAll(QWidget* control) {
  if (auto* g = qobject_cast<FlexGrid*>(control)) {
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

}  // namespace grid::mdlGridEx
